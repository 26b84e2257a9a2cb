#pragma once
// FeedSHM's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedshm {

inline constexpr int kKeyMax = 200;
inline constexpr int kMarkerMax = 20;  // Until, From, Delimiter
inline constexpr int kRangeMax = 50;   // Range, LinesRange
inline constexpr int kUserDataSize = 120;

enum Argument : int { kVariableValue = 0, kExpression = 1 };

inline constexpr const char* kScopeEntries[] = {"Scene", "Global", " Distributed  ", nullptr};
inline constexpr const char* kArgumentEntries[] = {"Variable Value", "FT Expression", nullptr};

// Empty to LinesRange are the trim filter's option record; TrimOptions applies it.
#define FEEDSHM_PARAMETERS(P)                                               \
    P(Radio, ShmType, "Shared Memory Type", 0, kScopeEntries)               \
    P(String, ShmName, "Shared Memory Key Name", "", 50, kKeyMax)           \
    P(Radio, ExprType, "Transferred Argument", 0, kArgumentEntries)         \
    P(String, Expression, "Expression String", "", 50, 200)                 \
    P(Bool, TrimOptions, "Trim Options", 0)                                 \
    P(Bool, Empty, "    No Delimiter -> Empty String", 0)                   \
    P(Bool, RemoveUntil, "    Remove Prefix Until (including)", 0)          \
    P(String, Until, "        Sub String", "[", kMarkerMax, kMarkerMax)     \
    P(Bool, RemoveFrom, "    Remove Suffix From (including)", 0)            \
    P(String, From, "        Sub String", "]", kMarkerMax, kMarkerMax)      \
    P(Bool, ChooseEntry, "    Choose an Entry", 0)                          \
    P(String, Delimiter, "        Delimiter", "::", kMarkerMax, kMarkerMax) \
    P(Int, Number, "        Number", 1, -999, 999)                          \
    P(Bool, ChooseBytes, "    Choose Characters", 0)                        \
    P(String, Range, "        Range", "1-5", kRangeMax, kRangeMax)          \
    P(Bool, ChooseLines, "    Choose Lines", 0)                             \
    P(String, LinesRange, "        Range", "2-3", kRangeMax, kRangeMax)     \
    P(UserData, Reserved, kUserDataSize)
KESTRA_PARAMETER_TABLE(FeedSHMParams, FEEDSHM_PARAMETERS)

}  // namespace feedshm
