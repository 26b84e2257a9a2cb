#pragma once
// FeedInterpolate's own parameters, in registration order. The range text and
// the two heading radios are the range plug-ins' and are stored, not read.

#include "fontis_shared/RangeDescriptions.h"
#include "kestra/frame/ParameterTable.h"

namespace feedinterpolate {

inline constexpr const char* kScopeEntries[] = {"Local", "Global", nullptr};
inline constexpr const char* kNoEntries[] = {nullptr};
inline constexpr const char* kTypeEntries[] = {"Two", "Ten", nullptr};

#define FEEDINTERPOLATE_PARAMETERS(P)                          \
    P(String, result, "Result Field Name", "", 50, 50)         \
    P(Radio, resScope, "Result Field Scope", 0, kScopeEntries) \
    P(Radio, dummy1, "", 0, kNoEntries)                        \
    P(Radio, dummy2, "Range Descriptions", 0, kNoEntries)      \
    P(Radio, type, "Type", 0, kTypeEntries)                    \
    P(Text, ranges, fontis::kDefaultRanges, 402, 200)
KESTRA_PARAMETER_TABLE(FeedInterpolateParams, FEEDINTERPOLATE_PARAMETERS)

}  // namespace feedinterpolate
