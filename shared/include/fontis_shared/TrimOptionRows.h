#pragma once
// The parameter rows of the text trim filter's option record (Empty to
// LinesRange), as the plug-ins that offer the filter register them. The
// including table defines kMarkerMax and kRangeMax, the longest texts of the
// marker and range parameters.
#define FONTIS_TRIM_OPTION_ROWS(P)                                          \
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
    P(String, LinesRange, "        Range", "2-3", kRangeMax, kRangeMax)
