/*
 * FeedAnim's three parameters: the type radio and one value per type. Both values carry the label
 * "Value", and only one is shown at a time.
 */
#pragma once
// FeedAnim's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedanim {

// The entry order makes Int 0 and Float 1, the values FeedAnim tests.
inline constexpr const char* kAnimTypeEntries[] = {"Int", "Float", nullptr};

#define FEEDANIM_PARAMETERS(P)                                \
    P(Radio, AnimType, "Animation Type", 0, kAnimTypeEntries) \
    P(Int, IntValue, "Value", 0, -1073741823, 1073741823)     \
    P(Float, FloatValue, "Value", 0, -3.4028235e38f, 3.4028235e38f)
KESTRA_PARAMETER_TABLE(FeedAnimParams, FEEDANIM_PARAMETERS)

}  // namespace feedanim
