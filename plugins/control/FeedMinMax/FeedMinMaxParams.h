#pragma once
// FeedMinMax's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedminmax {

#define FEEDMINMAX_PARAMETERS(P)                                  \
    P(String, minDstField, "Min Destination Field", "", 256, 256) \
    P(String, maxDstField, "Max Destination Field", "", 256, 256)
KESTRA_PARAMETER_TABLE(FeedMinMaxParams, FEEDMINMAX_PARAMETERS)

}  // namespace feedminmax
