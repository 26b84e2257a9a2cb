#pragma once
// FeedCamera's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedcamera {

// Kept for the editor; nothing reads it.
inline constexpr const char* kFunctionEntries[] = {"Position", "Target", "None", nullptr};

#define FEEDCAMERA_PARAMETERS(P)          \
    P(Bool, SetCurrent, "Set Current", 1) \
    P(Radio, Function, "Function", 2, kFunctionEntries)
KESTRA_PARAMETER_TABLE(FeedCameraParams, FEEDCAMERA_PARAMETERS)

}  // namespace feedcamera
