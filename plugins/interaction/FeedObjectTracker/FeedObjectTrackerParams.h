#pragma once
// FeedObjectTracker's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedobjecttracker {

inline constexpr int kDestFieldMax = 20;
inline constexpr int kUserDataSize = 80;

// What is tracked, in the order of the "Track Type" entries.
enum TrackType : int { kPosition = 0, kRotation, kScaling, kBoxSize, kScreenPosition, kVisible };
// Which axes the text holds, in the order of the "Format" entries.
enum Format : int { kX = 0, kY, kZ, kXY, kXZ, kYZ, kXYZ };
// Where the object container is, in the order of the "Which" entries.
enum Which : int { kParent = 0, kGrandParent, kGreatGrandParent, kRemote };

inline constexpr const char* kWhichEntries[] = {"PARENT", "GrPARENT", " GrGrPARENT ", "REMOTE", nullptr};
inline constexpr const char* kTypeEntries[] = {" Position ",   " Rotation ", " Scaling ", " BBox Size ",
                                               " Screen Pos ", " Visible ",  nullptr};
inline constexpr const char* kFormatEntries[] = {"X", "Y", "Z", "X Y", "X Z", "Y Z", " X Y Z ", nullptr};

#define FEEDOBJECTTRACKER_PARAMETERS(P)                              \
    P(String, DestField, "Destination Field", "", 50, kDestFieldMax) \
    P(Bool, useObjContainer, "Use Object Container", 0)              \
    P(Radio, whichObjContainer, "    Which", 0, kWhichEntries)       \
    P(Container, objContainer, "    Data Object Container", "")      \
    P(Radio, type, "Track Type", 0, kTypeEntries)                    \
    P(Radio, Format, "Format", 6, kFormatEntries)                    \
    P(Bool, trackWhenHidden, "Track when hidden", 1)                 \
    P(Bool, alwaysUpdate, "Always Update", 0)                        \
    P(Float, offX, "Offset X", 0.0f, -10000.0f, 10000.0f)            \
    P(Float, offY, "Offset Y", 0.0f, -10000.0f, 10000.0f)            \
    P(Float, offZ, "Offset Z", 0.0f, -10000.0f, 10000.0f)            \
    P(Float, scaleX, "Scale X", 1.0f, -10000.0f, 10000.0f)           \
    P(Float, scaleY, "Scale Y", 1.0f, -10000.0f, 10000.0f)           \
    P(Float, scaleZ, "Scale Z", 1.0f, -10000.0f, 10000.0f)           \
    P(Bool, absolute, "Absolute Values", 0)                          \
    P(UserData, Reserved, kUserDataSize)
KESTRA_PARAMETER_TABLE(FeedObjectTrackerParams, FEEDOBJECTTRACKER_PARAMETERS)

}  // namespace feedobjecttracker
