#pragma once
// FeedText's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedtext {

// Longest texts of the text parameters, as registered.
inline constexpr int kAffixMax = 200;  // Prefix, Suffix
inline constexpr int kMarkerMax = 20;  // Until, From, Delimiter
inline constexpr int kRangeMax = 50;   // Range, LinesRange
inline constexpr int kUserDataSize = 64;

inline constexpr const char* kCaseEntries[] = {"None", "Lower", "  Upper  ", "Word", "Sentence", nullptr};

// Empty to LinesRange are the trim filter's option record; TrimOptions applies it.
#define FEEDTEXT_PARAMETERS(P)                                                        \
    P(String, Prefix, "Prefix", "", 50, kAffixMax)                                    \
    P(String, Suffix, "Suffix", "", 50, kAffixMax)                                    \
    P(Int, RebuildNow, "Rebuild Now", 0, 0, 1)                                        \
    P(Bool, TrimOptions, "Trim Options", 0)                                           \
    P(Bool, Empty, "    No Delimiter -> Empty String", 0)                             \
    P(Bool, RemoveUntil, "    Remove Prefix Until (including)", 0)                    \
    P(String, Until, "        Sub String", "[", kMarkerMax, kMarkerMax)               \
    P(Bool, RemoveFrom, "    Remove Suffix From (including)", 0)                      \
    P(String, From, "        Sub String", "]", kMarkerMax, kMarkerMax)                \
    P(Bool, ChooseEntry, "    Choose an Entry", 0)                                    \
    P(String, Delimiter, "        Delimiter", "::", kMarkerMax, kMarkerMax)           \
    P(Int, Number, "        Number", 1, -999, 999)                                    \
    P(Bool, ChooseBytes, "    Choose Characters", 0)                                  \
    P(String, Range, "        Range", "1-5", kRangeMax, kRangeMax)                    \
    P(Bool, ChooseLines, "    Choose Lines", 0)                                       \
    P(String, LinesRange, "        Range", "2-3", kRangeMax, kRangeMax)               \
    P(Bool, ReplaceEOL, "Replace back slash n by EOL", 0)                             \
    P(Bool, ReplaceQuotation, "Replace back slash Quotation by Quotation", 0)         \
    P(Radio, ConvertCase, "Convert Case", 0, kCaseEntries)                            \
    P(Bool, UseUnicodeConv, "    Use Unicode for Conversion", 0)                      \
    P(UserData, Reserved, kUserDataSize)
KESTRA_PARAMETER_TABLE(FeedTextParams, FEEDTEXT_PARAMETERS)

}  // namespace feedtext
