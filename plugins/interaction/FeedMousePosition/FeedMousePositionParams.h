/*
 * Declares FeedMousePosition's parameter table through an X-macro list expanded by
 * KESTRA_PARAMETER_TABLE. Format defaults to 3 (kXY), and the snap sizes default to 0, which
 * leaves every axis unsnapped.
 */
#pragma once
// FeedMousePosition's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedmouseposition {

inline constexpr int kUserDataSize = 44;

// The axes the mouse moves, in the order of the "Format" entries.
enum Format : int { kX = 0, kY, kZ, kXY, kXZ, kYZ };

// Radio entries end with nullptr; an entry's index is its Format value.
inline constexpr const char* kFormatEntries[] = {"X", "Y", "Z", "X Y", "X Z", "  Y Z  ", nullptr};

#define FEEDMOUSEPOSITION_PARAMETERS(P)                     \
    P(Radio, Format, "Format", 3, kFormatEntries)           \
    P(Float, SensX, "X Sensibility", 1.0f, 0.01f, 10000.0f) \
    P(Float, SensY, "Y Sensibility", 1.0f, 0.01f, 10000.0f) \
    P(Bool, ClickToActivate, "Click To Activate", 1)        \
    P(Bool, Snap, "Snap To Grid", 0)                        \
    P(Float, SnapOX, "Origin X", 0.0f, 0.0f, 10000.0f)      \
    P(Float, SnapOY, "Origin Y", 0.0f, 0.0f, 10000.0f)      \
    P(Float, SnapOZ, "Origin Z", 0.0f, 0.0f, 10000.0f)      \
    P(Float, SnapSX, "Size X", 0.0f, 0.0f, 10000.0f)        \
    P(Float, SnapSY, "Size Y", 0.0f, 0.0f, 10000.0f)        \
    P(Float, SnapSZ, "Size Z", 0.0f, 0.0f, 10000.0f)        \
    P(UserData, Reserved, kUserDataSize)
KESTRA_PARAMETER_TABLE(FeedMousePositionParams, FEEDMOUSEPOSITION_PARAMETERS)

}  // namespace feedmouseposition
