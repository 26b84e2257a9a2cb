/*
 * Builds the FeedNumberParams block from one X-macro. It also holds the entry tables for the radio
 * rows and the length limits for the string rows.
 */
#pragma once
// FeedNumber's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feednumber {

// This is the last argument of the Prefix and Suffix rows, which become NumberStyle prefix and
// suffix.
inline constexpr int kAffixMax = 200;  // Prefix, Suffix
inline constexpr int kZeroTextMax = 20;
// This is the size of the Reserved UserData row at the end of the table.
inline constexpr int kUserDataSize = 152;

// Each entry list ends with nullptr. An entry's position is the integer NumberStyle reads, so
// negative 1 gives "(123)", and separator position 2 equals kSeparatorSystem.
inline constexpr const char* kNegativeEntries[] = {"-123", " (123) ", " 123 ", nullptr};
inline constexpr const char* kPositiveEntries[] = {"123", " +123  ", nullptr};
inline constexpr const char* kZeroEntries[] = {"0", "   +0  ", nullptr};
inline constexpr const char* kSeparatorEntries[] = {" Point ", " Comma ", "System", nullptr};

// dataMin to clampData set the range mapping from data to shown value.
#define FEEDNUMBER_PARAMETERS(P)                                             \
    P(Radio, negative, "Negative Numbers Display", 0, kNegativeEntries)      \
    P(Radio, positive, "Positive Numbers Display", 0, kPositiveEntries)      \
    P(Radio, zero, "Zero     Number  Display", 0, kZeroEntries)              \
    P(Radio, decimal_sep, "Decimal Separator", 0, kSeparatorEntries)         \
    P(Bool, replace_zero, "Replace Zero", 0)                                 \
    P(String, replace_zero_string, "Replace Zero by", "-", 10, kZeroTextMax) \
    P(Int, decimal_places, "Decimal Places", 0, 0, 6)                        \
    P(Bool, force_fraction, "Force Fraction", 0)                             \
    P(Bool, use_1000_separator, "Use Thousand separator", 0)                 \
    P(Radio, separator_1000, "Thousand Separator", 1, kSeparatorEntries)     \
    P(Float, dataMin, "Data Min", 0.0f, -100000.0f, 100000.0f)               \
    P(Float, dataMax, "Data Max", 100.0f, -10000.0f, 100000.0f)              \
    P(Float, valMin, "Value Min", 0.0f, -10000.0f, 10000.0f)                 \
    P(Float, valMax, "Value Max", 100.0f, -10000.0f, 10000.0f)               \
    P(Bool, clampData, "Clamp", 0)                                           \
    P(String, Prefix, "Prefix", "", 50, kAffixMax)                           \
    P(String, Suffix, "Suffix", "", 50, kAffixMax)                           \
    P(UserData, Reserved, kUserDataSize)
// decimal_places is bounded 0 to 6, the same range formatNumber clamps to. separator_1000 defaults
// to 1, the comma entry.
KESTRA_PARAMETER_TABLE(FeedNumberParams, FEEDNUMBER_PARAMETERS)

}  // namespace feednumber
