/*
 * Declares the mouse action's parameter table as the FEEDMOUSEACTION_PARAMETERS list, expanded by
 * KESTRA_PARAMETER_TABLE into FeedMouseActionParams, whose fields the handler reads by these same
 * names.
 */
#pragma once
// FeedMouseAction's own parameters, in registration order. Every text is a
// host command line; an empty one sends nothing.

#include "kestra/frame/ParameterTable.h"

namespace feedmouseaction {

// The last argument of every String entry below.
inline constexpr int kCommandMax = 300;
inline constexpr int kUserDataSize = 72;

// The entry order is the registration order, so inserting or moving an entry changes it; the
// Threshold range is 0 to 500, default 10.
#define FEEDMOUSEACTION_PARAMETERS(P)                                          \
    P(Bool, ClickToActivate, "Click To Activate", 1)                           \
    P(Int, Threshold, "Movement Threshold", 10, 0, 500)                        \
    P(String, MouseDown, "Mouse Down", "", 40, kCommandMax)                    \
    P(String, MouseUp, "Mouse Up", "", 40, kCommandMax)                        \
    P(String, DragLeft, "Drag Left", "", 40, kCommandMax)                      \
    P(String, DragRight, "Drag Right", "", 40, kCommandMax)                    \
    P(String, DragHorizontalStop, "Stop Horizontal Drag", "", 40, kCommandMax) \
    P(String, DragDown, "Drag Down", "", 40, kCommandMax)                      \
    P(String, DragUp, "Drag Up", "", 40, kCommandMax)                          \
    P(String, DragVerticalStop, "Stop Vertical Drag", "", 40, kCommandMax)     \
    P(UserData, Reserved, kUserDataSize)
KESTRA_PARAMETER_TABLE(FeedMouseActionParams, FEEDMOUSEACTION_PARAMETERS)

}  // namespace feedmouseaction
