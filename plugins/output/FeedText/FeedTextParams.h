#pragma once
// FeedText's own parameters, in registration order.

#include "fontis_shared/TrimOptionRows.h"
#include "kestra/frame/ParameterTable.h"

namespace feedtext {

// Longest texts of the text parameters, as registered.
inline constexpr int kAffixMax = 200;  // Prefix, Suffix
inline constexpr int kMarkerMax = 20;  // Until, From, Delimiter
inline constexpr int kRangeMax = 50;   // Range, LinesRange
inline constexpr int kUserDataSize = 64;

inline constexpr const char* kCaseEntries[] = {"None", "Lower", "  Upper  ", "Word", "Sentence", nullptr};

// Empty to LinesRange are the trim filter's option record; TrimOptions applies it.
#define FEEDTEXT_PARAMETERS(P)                                                \
    P(String, Prefix, "Prefix", "", 50, kAffixMax)                            \
    P(String, Suffix, "Suffix", "", 50, kAffixMax)                            \
    P(Int, RebuildNow, "Rebuild Now", 0, 0, 1)                                \
    P(Bool, TrimOptions, "Trim Options", 0)                                   \
    FONTIS_TRIM_OPTION_ROWS(P)                                                \
    P(Bool, ReplaceEOL, "Replace back slash n by EOL", 0)                     \
    P(Bool, ReplaceQuotation, "Replace back slash Quotation by Quotation", 0) \
    P(Radio, ConvertCase, "Convert Case", 0, kCaseEntries)                    \
    P(Bool, UseUnicodeConv, "    Use Unicode for Conversion", 0)              \
    P(UserData, Reserved, kUserDataSize)
KESTRA_PARAMETER_TABLE(FeedTextParams, FEEDTEXT_PARAMETERS)

}  // namespace feedtext
