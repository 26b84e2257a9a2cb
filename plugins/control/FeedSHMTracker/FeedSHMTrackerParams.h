/*
 * The parameters FeedSHMTracker registers, in order: the scope radio, the key name and a reserved
 * user-data block.
 */
#pragma once
// FeedSHMTracker's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedshmtracker {

inline constexpr int kUserDataSize = 72;

// The radio's entries; the chosen index is what bindScope receives.
inline constexpr const char* kScopeEntries[] = {"Scene", "Global", " Distributed  ", nullptr};

#define FEEDSHMTRACKER_PARAMETERS(P)                          \
    P(Radio, ShmType, "Shared Memory Type", 0, kScopeEntries) \
    P(String, ShmName, "Shared Memory Key Name", "", 50, 200) \
    P(UserData, Reserved, kUserDataSize)
KESTRA_PARAMETER_TABLE(FeedSHMTrackerParams, FEEDSHMTRACKER_PARAMETERS)

}  // namespace feedshmtracker
