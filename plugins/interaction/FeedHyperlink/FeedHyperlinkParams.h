/*
 * Each P entry gives a kind, the field name, the label, the default and, by kind, further values
 * such as a choice list or numbers. The drag options sit under their Drag For switch, and each
 * Min/Max pair only takes effect when its Limit radio is Yes, since clampLimit passes values
 * through otherwise.
 */
#pragma once
// FeedHyperlink's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedhyperlink {

// Choice lists end in nullptr; a button index is compared with the event's button minus one, so
// Left (0) matches button 1 and Right (2) button 3.
inline constexpr const char* kButtons[] = {"Left", " Middle ", "Right", nullptr};
// Index 0 is No and 1 is Yes; the code tests these radios as non-zero.
inline constexpr const char* kNoYes[] = {" No ", " Yes ", nullptr};
// The index is published as DROP_TYPE: 0 gives drop target -1, 3 and 4 use Dropped Container when
// Search Children is off, anything else the dragged container itself.
inline constexpr const char* kDropTypes[] = {"None", "Cont Geom", "Cont Image", "Other Cont Geom", "Other Cont Image",
                                             nullptr};

// By default position drags on Left, rotation on Middle and scale on Right. Rotation Sensitivity
// is divided by 100 and Scaling Sensitivity by 10000, so at the default 50 an offset length of 50
// turns by an angle of 25 and a dx-dy difference of 100 scales by 1.5.
#define FEEDHYPERLINK_PARAMETERS(P)                                                        \
    P(Bool, searchChildren, "Search Children", 0)                                          \
    P(Radio, pickButton, "Pick Button", 0, kButtons)                                       \
    P(String, mouseDownAction, "On Press", "", 50, 2000)                                   \
    P(String, mouseUpAction, "On Release", "", 50, 2000)                                   \
    P(String, mouseEnterAction, "On Enter", "", 50, 2000)                                  \
    P(String, mouseLeaveAction, "On Leave", "", 50, 2000)                                  \
    P(String, mouseMoveAction, "On Mouse Move", "", 50, 2000)                              \
    P(String, mouseOverAction, "On Mouse Over", "", 50, 2000)                              \
    P(String, mouseDragAction, "On Mouse Drag", "", 50, 2000)                              \
    P(String, mouseDropAction, "On Mouse Drop", "", 50, 2000)                              \
    P(Bool, delayClick, "Delay Click", 0)                                                  \
    P(Radio, dragPosition, "Drag For Position", 0, kNoYes)                                 \
    P(Radio, posButton, "    Pick Position Button", 0, kButtons)                           \
    P(Radio, useDropZBufferValue, "    Use Drop Z Buffer Value", 0, kNoYes)                \
    P(Radio, limitXPos, "    Limit X Position", 0, kNoYes)                                 \
    P(Float, xMinDragPos, "        Min X Position", -100, -5000, 5000)                     \
    P(Float, xMaxDragPos, "        Max X Position", 100, -5000, 5000)                      \
    P(Radio, limitYPos, "    Limit Y Position", 0, kNoYes)                                 \
    P(Float, yMinDragPos, "        Min Y Position", -100, -5000, 5000)                     \
    P(Float, yMaxDragPos, "        Max Y Position", 100, -5000, 5000)                      \
    P(Radio, limitZPos, "    Limit Z Position", 0, kNoYes)                                 \
    P(Float, zMinDragPos, "        Min Z Position", -100, -5000, 5000)                     \
    P(Float, zMaxDragPos, "        Max Z Position", 100, -5000, 5000)                      \
    P(Radio, dragRotation, "Drag For Rotation", 0, kNoYes)                                 \
    P(Radio, rotButton, "    Pick Rotation Button", 1, kButtons)                           \
    P(Radio, limitXRot, "    Limit X Rotation", 0, kNoYes)                                 \
    P(Float, xMinDragRot, "        Min X Rotation", -180, -5000, 5000)                     \
    P(Float, xMaxDragRot, "        Max X Rotation", 180, -5000, 5000)                      \
    P(Radio, limitYRot, "    Limit Y Rotation", 0, kNoYes)                                 \
    P(Float, yMinDragRot, "        Min Y Rotation", -180, -5000, 5000)                     \
    P(Float, yMaxDragRot, "        Max Y Rotation", 180, -5000, 5000)                      \
    P(Radio, limitZRot, "    Limit Z Rotation", 0, kNoYes)                                 \
    P(Float, zMinDragRot, "        Min Z Rotation", -180, -5000, 5000)                     \
    P(Float, zMaxDragRot, "        Max Z Rotation", 180, -5000, 5000)                      \
    P(Float, rotationSensitivity, "    Rotation Sensitivity", 50, 0, 100)                  \
    P(Radio, dragScale, "Drag For Scaling", 0, kNoYes)                                     \
    P(Radio, sclButton, "    Pick Scale Button", 2, kButtons)                              \
    P(Radio, limitXScale, "    Limit Scale", 0, kNoYes)                                    \
    P(Float, xMinDragScale, "        Min Scale", 0.5f, 0, 999999)                          \
    P(Float, xMaxDragScale, "        Max Scale", 2.0f, 0, 999999)                          \
    P(Float, scaleSensitivity, "Scaling Sensitivity", 50, 0, 100)                          \
    P(Radio, useOtherContainersBoundingBox, "Use Other Container Bounding Box", 0, kNoYes) \
    P(Container, otherContainer, "Container For Bounding Box", "")                         \
    P(Radio, dropType, "Drop Type", 0, kDropTypes)                                         \
    P(Container, droppedOtherContainer, "Dropped Container", "")                           \
    P(Radio, useViewports, "Use Viewports", 0, kNoYes)                                     \
    P(Int, cameraNumber, "Camera Number", 1, 1, 16)                                        \
    P(Radio, forceRedraw, "Force Scene Redraw", 1, kNoYes)                                 \
    P(Button, reset, "Reset", 0)                                                           \
    P(UserData, Reserved, 240)
// Expands the list into FeedHyperlinkParams; FeedHyperlink reads each field by its second P
// argument, e.g. p->dragPosition, and names it as Id::dragPosition in kShowRules.
KESTRA_PARAMETER_TABLE(FeedHyperlinkParams, FEEDHYPERLINK_PARAMETERS)

}  // namespace feedhyperlink
