/*
 * Declares FeedSerialClock's settings: variable prefix, COM port number and leading zero.
 */
#pragma once
// FeedSerialClock's parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedclock {

// The default prefix "CD1" yields CD1_MINS, CD1_SECS and CD1_SECS_10.
#define FEEDSERIALCLOCK_PARAMETERS(P)                           \
    P(String, VarPrefix, "FT Variables Prefix", "CD1", 50, 200) \
    P(Int, PortNumber, "Port (COM) Number ", 1, 1, 99)          \
    P(Bool, LeadingZero, "Leading Zero", 1)
KESTRA_PARAMETER_TABLE(FeedSerialClockParams, FEEDSERIALCLOCK_PARAMETERS)

}  // namespace feedclock
