/*
 * Declares FeedKeyTime's parameter table. The key type, a position in kKeyTypeEntries from 0 to 3,
 * selects the kind of keyframe. Names address the keyframe, and four float bounds with clamp map
 * the field value to a time in frames or seconds.
 */
#pragma once
// FeedKeyTime's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedkeytime {

inline constexpr const char* kKeyTypeEntries[] = {"Key Frame", "Stop/Pause", "Action", "Pause Length", nullptr};
inline constexpr const char* kTimeFormatEntries[] = {" Frames ", " Seconds ", nullptr};
inline constexpr int kUserDataSize = 56;

// dataTimeMin through clamp must stay adjacent, because FeedKeyTime's onParam reacts only to ids
// in that span.
#define FEEDKEYTIME_PARAMETERS(P)                                     \
    P(Radio, KeyType, "KeyFrame Type", 0, kKeyTypeEntries)            \
    P(String, Director, "Director Name", "", 50, 200)                 \
    P(String, Channel, "Channel Name", "", 50, 200)                   \
    P(String, Keyframe, "Keyframe Name", "", 50, 200)                 \
    P(Radio, timeFormat, "Time Format", 0, kTimeFormatEntries)        \
    P(Float, dataTimeMin, "Time Data Min", 0, -100000000, 100000000)  \
    P(Float, dataTimeMax, "Time Data Max", 100, -10000000, 100000000) \
    P(Float, valTimeMin, "Time Value Min", 0, -10000, 10000)          \
    P(Float, valTimeMax, "Time Value Max", 100, -10000, 10000)        \
    P(Bool, clamp, "Clamp", 0)                                        \
    P(UserData, Reserved, kUserDataSize)
KESTRA_PARAMETER_TABLE(FeedKeyTimeParams, FEEDKEYTIME_PARAMETERS)

}  // namespace feedkeytime
