/*
 * Declares the math handler's option lists and its parameter table. Each Radio parameter takes its
 * entries from a null-terminated list here, and operationOf works on the chosen indices, not on
 * the entry text. The group lists FltOper to MiscOper are selected through OperType.
 * ObjectOperation.cpp maps each index in a group, in the same order, to an operation, so an entry
 * added, removed or moved here must be matched there.
 */
#pragma once
// FeedMathObject's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedmathobject {

// Each of these is passed as both size numbers of its String parameters, so changing one changes
// both.
inline constexpr int kMarkerMax = 20;  // Until, From, Delimiter
inline constexpr int kRangeMax = 50;   // Range, LinesRange

// Index 0, Local, is the default of both scope parameters.
inline constexpr const char* kScopeEntries[] = {"Local", "Global", nullptr};
// Only the hidden legacy operation parameter reads this list. Entry 18 is Dummy, which is that
// parameter's default and lies past kLegacy's 18 entries, so it has no conversion.
inline constexpr const char* kOperationEntries[] = {"+",   "-",   "*",   "/",    "Div",   "Mod",  "^",
                                                    "AND", "OR",  "Cos", "Sin",  "Rnd",   "Time", "++",
                                                    "--",  "Min", "Max", "Avrg", "Dummy", nullptr};
// Entry i is group i of the OperType enum below, so the selected index can be passed straight to
// operationOf as the group.
inline constexpr const char* kOperTypeEntries[] = {" FLT ",  " INT ",  " BOOL ", " MATH ",
                                                   " STAT ", " MISC ", " TEXT ", nullptr};
// The group lists have 5, 4, 6, 4, 3, 3 and 1 entries. The first six counts equal the sizes of
// kFlt to kMisc in ObjectOperation.cpp; the Text group has no table there.
inline constexpr const char* kFltEntries[] = {"  +  ", "  -  ", "  *  ", "  /  ", "  ^   ", nullptr};
inline constexpr const char* kIntEntries[] = {" DIV ", " MOD ", " ++ ", "  --  ", nullptr};
inline constexpr const char* kBoolEntries[] = {" AND ", " OR ", " XOR ", " NOT ", " NAND ", " NOR ", nullptr};
inline constexpr const char* kMathEntries[] = {" COS ", " SIN ", " RND  ", " ABS ", nullptr};
inline constexpr const char* kStatEntries[] = {" MIN ", " MAX ", " AVG  ", nullptr};
inline constexpr const char* kMiscEntries[] = {" Time ", "TC", "Length", nullptr};
inline constexpr const char* kTextEntries[] = {" Trim ", nullptr};
// Chooses the order of the operands, as the entry texts show.
inline constexpr const char* kOrderEntries[] = {"Res = 1 Op 2", "Res = 2 Op 1", nullptr};

// The hidden legacy operation's value once converted.
inline constexpr int kNoLegacyOperation = 18;

// Values 0 to 6 must stay in step with kOperTypeEntries. operationOf switches on them and returns
// Op::Zero for Text and for any value past it.
enum OperType { Flt = 0, Int, Bool, Math, Stat, Misc, Text };

// Empty to LinesRange are the trim filter's option record.
#define FEEDMATHOBJECT_PARAMETERS(P)                                                                 \
    P(String, arg2, "Second Argument", "", 20, 50)                                                   \
    P(Radio, arg2Scope, "Second Argument Scope", 0, kScopeEntries)                                   \
    P(String, result, "Result", "", 20, 50)                                                          \
    P(Radio, resScope, "Result Scope", 0, kScopeEntries)                                             \
    P(Radio, operation, "Operation", kNoLegacyOperation, kOperationEntries, kestra::frame::hidden()) \
    P(Radio, OperType, "Operation Type", 0, kOperTypeEntries)                                        \
    P(Radio, FltOper, "    Floating Numbers Opertions", 0, kFltEntries)                              \
    P(Radio, IntOper, "    Integer Numbers Opertions", 0, kIntEntries)                               \
    P(Radio, BoolOper, "    Boolean Opertions", 0, kBoolEntries)                                     \
    P(Radio, MathFunc, "    Mathematical Functions", 0, kMathEntries)                                \
    P(Radio, StatFunc, "    Statistical Functions", 0, kStatEntries)                                 \
    P(Radio, MiscOper, "    Miscellaneous", 0, kMiscEntries)                                         \
    P(Radio, TextOper, "    Text Opertions", 0, kTextEntries)                                        \
    P(Bool, Empty, "        No Delimiter -> Empty String", 0)                                        \
    P(Bool, RemoveUntil, "        Remove Prefix Until (including)", 0)                               \
    P(String, Until, "            Sub String", "[", kMarkerMax, kMarkerMax)                          \
    P(Bool, RemoveFrom, "        Remove Suffix From (including)", 0)                                 \
    P(String, From, "            Sub String", "]", kMarkerMax, kMarkerMax)                           \
    P(Bool, ChooseEntry, "        Choose an Entry", 0)                                               \
    P(String, Delimiter, "            Delimiter", "::", kMarkerMax, kMarkerMax)                      \
    P(Int, Number, "            Number", 1, -999, 999)                                               \
    P(Bool, ChooseBytes, "        Choose Characters", 0)                                             \
    P(String, Range, "            Range", "1-5", kRangeMax, kRangeMax)                               \
    P(Bool, ChooseLines, "        Choose Lines", 0)                                                  \
    P(String, LinesRange, "            Range", "2-3", kRangeMax, kRangeMax)                          \
    P(Radio, operOrder, "Operation Order", 0, kOrderEntries)                                         \
    P(Int, NOFDigits, "Decimal Places", 3, 0, 8)
// Expands the rows above into FeedMathObjectParams in this order, and its Id values follow the
// same order.
KESTRA_PARAMETER_TABLE(FeedMathObjectParams, FEEDMATHOBJECT_PARAMETERS)

}  // namespace feedmathobject
