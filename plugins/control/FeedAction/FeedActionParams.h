/*
 * Declares the Action text, the mute switch read as ignore, and a reserved user-data block as one
 * parameter table.
 */
#pragma once
// FeedAction's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedaction {

inline constexpr int kUserDataSize = 16;

#define FEEDACTION_PARAMETERS(P)               \
    P(String, Action, "Action", "", 100, 2048) \
    P(Bool, ignore, "Set to Mute", 0)          \
    P(UserData, Reserved, kUserDataSize)
KESTRA_PARAMETER_TABLE(FeedActionParams, FEEDACTION_PARAMETERS)

}  // namespace feedaction
