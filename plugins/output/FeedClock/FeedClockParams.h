#pragma once
// FeedClock's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedclock {

#define FEEDCLOCK_PARAMETERS(P)                                           \
    P(Bool, LeadingZeroAll, "Leading Zero on All (HOURS, MINS, SECS)", 1) \
    P(Bool, LeadingZeroMinsSecs, "Leading Zero on MINS, SECS", 0)
KESTRA_PARAMETER_TABLE(FeedClockParams, FEEDCLOCK_PARAMETERS)

}  // namespace feedclock
