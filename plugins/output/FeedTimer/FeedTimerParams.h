/*
 * Each P row becomes a FeedTimerParams field through KESTRA_PARAMETER_TABLE: the action text, the
 * enabled flag (0 at first), the interval in milliseconds, where 86400000 is one day, and a
 * reserved block of kUserDataSize.
 */
#pragma once
// FeedTimer's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedtimer {

inline constexpr int kActionMax = 400;
inline constexpr int kUserDataSize = 16;

#define FEEDTIMER_PARAMETERS(P)                                        \
    P(String, Action, "Action", "", 100, kActionMax)                   \
    P(Bool, enabled, "Enabled", 0)                                     \
    P(Int, interval, "Interval - in miliseconds", 1000, 100, 86400000) \
    P(UserData, Reserved, kUserDataSize)
KESTRA_PARAMETER_TABLE(FeedTimerParams, FEEDTIMER_PARAMETERS)

}  // namespace feedtimer
