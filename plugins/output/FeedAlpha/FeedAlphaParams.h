#pragma once
// FeedAlpha's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedalpha {

// Reserved after the parameters; nothing is kept there.
inline constexpr int kUserDataSize = 20;

#define FEEDALPHA_PARAMETERS(P)                              \
    P(Float, dataMin, "Data Min", 0, -100000000, 100000000)  \
    P(Float, dataMax, "Data Max", 100, -10000000, 100000000) \
    P(Float, valMin, "Value Min", 0, -10000, 10000)          \
    P(Float, valMax, "Value Max", 100, -10000, 10000)        \
    P(Bool, clamp, "Clamp", 0)                               \
    P(UserData, Reserved, kUserDataSize)
KESTRA_PARAMETER_TABLE(FeedAlphaParams, FEEDALPHA_PARAMETERS)

}  // namespace feedalpha
