/*
 * Declares FeedKeyFrame's parameters as an X-macro list that KESTRA_PARAMETER_TABLE expands into
 * FeedKeyFrameParams. The order is relied upon: FeedKeyFrame::onParam treats dataTimeMin through
 * clampTime and dataMin through clampData as contiguous id ranges. A parameter inserted inside
 * either block would join that range.
 */
#pragma once
// FeedKeyFrame's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedkeyframe {

// Index 1, "Seconds", sets the mapped time unchanged; index 0 multiplies it by the module refresh
// rate.
inline constexpr const char* kTimeFormatEntries[] = {"Frames", "Seconds", nullptr};
// The position here is the Format value that numbersNeeded and applyFormat switch on: 0-2 set one
// component, 3-5 set two, and 6 sets all three.
inline constexpr const char* kFormatEntries[] = {"X (V1)", "Y (V2)", "Z (V3)", "X Y", "X Z", "Y Z", " X Y Z ", nullptr};
inline constexpr int kUserDataSize = 80;

#define FEEDKEYFRAME_PARAMETERS(P)                                                \
    P(String, Keyframe, "Keyframe Name", "", 50, 20)                              \
    P(String, ResetKeyframe, "Reset Keyframe", "", 50, 20)                        \
    P(Bool, hasTime, "Data contains keyframe time", 0, kestra::frame::hidden())   \
    P(Bool, hasValue, "Data contains keyframe value", 1, kestra::frame::hidden()) \
    P(Radio, timeFormat, "Time Format", 0, kTimeFormatEntries)                    \
    P(Float, dataTimeMin, "Time Data Min", 0, -100000000, 100000000)              \
    P(Float, dataTimeMax, "Time Data Max", 100, -10000000, 100000000)             \
    P(Float, valTimeMin, "Time Value Min", 0, -10000, 10000)                      \
    P(Float, valTimeMax, "Time Value Max", 100, -10000, 10000)                    \
    P(Bool, clampTime, "Time Clamp", 0)                                           \
    P(Radio, Format, "Value Format", 0, kFormatEntries)                           \
    P(Bool, updateAll, "Update All Keyframes", 0)                                 \
    P(Float, dataMin, "Data Min", 0, -100000000, 100000000)                       \
    P(Float, dataMax, "Data Max", 100, -10000000, 100000000)                      \
    P(Float, valMin, "Value Min", 0, -10000, 10000)                               \
    P(Float, valMax, "Value Max", 100, -10000, 10000)                             \
    P(Bool, clampData, "Clamp", 0)                                                \
    P(UserData, Reserved, kUserDataSize)
KESTRA_PARAMETER_TABLE(FeedKeyFrameParams, FEEDKEYFRAME_PARAMETERS)

}  // namespace feedkeyframe
