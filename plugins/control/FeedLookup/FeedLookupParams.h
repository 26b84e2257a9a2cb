/*
 * Declares FeedLookup's parameters: three field names read on each change, and two flags choosing
 * the numeric search and whether its key is returned.
 */
#pragma once
// FeedLookup's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedlookup {

#define FEEDLOOKUP_PARAMETERS(P)                   \
    P(String, source, "Source", "", 50, 200)       \
    P(String, attribute, "Attribute", "", 50, 200) \
    P(String, target, "Target", "", 50, 200)       \
    P(Bool, findUntil, "Find Until", 0)            \
    P(Bool, returnKey, "Return Key", 0)
KESTRA_PARAMETER_TABLE(FeedLookupParams, FEEDLOOKUP_PARAMETERS)

}  // namespace feedlookup
