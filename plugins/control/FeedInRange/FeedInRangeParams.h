/*
 * Lists FeedInRange's parameters. The two radios with empty entry lists offer nothing to choose.
 */
#pragma once
// FeedInRange's own parameters, in registration order.

#include "fontis_shared/RangeDescriptions.h"
#include "kestra/frame/ParameterTable.h"

namespace feedinrange {

// Local is 0 and Global is 1, and resScope is passed to outputScopeNode as is.
inline constexpr const char* kScopeEntries[] = {"Local", "Global", nullptr};
inline constexpr const char* kNoEntries[] = {nullptr};
inline constexpr const char* kDefaultRanges = fontis::kDefaultRanges;

// ranges is a Text parameter whose default is the shared kDefaultRanges.
#define FEEDINRANGE_PARAMETERS(P)                              \
    P(String, result, "Result Field Name", "", 50, 50)         \
    P(Radio, resScope, "Result Field Scope", 0, kScopeEntries) \
    P(Radio, dummy1, "", 0, kNoEntries)                        \
    P(Radio, dummy2, "Range Descriptions", 0, kNoEntries)      \
    P(Text, ranges, kDefaultRanges, 402, 200)
KESTRA_PARAMETER_TABLE(FeedInRangeParams, FEEDINRANGE_PARAMETERS)

}  // namespace feedinrange
