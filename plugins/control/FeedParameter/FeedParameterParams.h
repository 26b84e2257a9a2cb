#pragma once
// FeedParameter's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedparameter {

inline constexpr int kNameMax = 200;  // functionName, paramName
inline constexpr int kUserDataSize = 128;

// The targets, in the order of the "Parameter Type" entries.
enum Target : int { kGeometry = 0, kFunction = 1, kScene = 2, kShader = 3, kScript = 4, kSceneScript = 5 };

inline constexpr const char* kTargetEntries[] = {" Geometry ", " Function ",     " Scene ", " Shader ",
                                                 " Script ",   " Scene Script ", nullptr};
inline constexpr const char* kNoEntries[] = {nullptr};

// PreSets is registered by hand (its entries come from the presets file).
#define FEEDPARAMETER_PARAMETERS(P)                                   \
    P(Radio, paramType, "Parameter Type", 0, kTargetEntries)          \
    P(String, functionName, "Function Name", "", 50, kNameMax)        \
    P(String, paramName, "Parameter Name", "", 50, kNameMax)          \
    P(Float, dataMin, "Data Min", 0.0f, -100000000.0f, 100000000.0f)  \
    P(Float, dataMax, "Data Max", 100.0f, -10000000.0f, 100000000.0f) \
    P(Float, valMin, "Value Min", 0.0f, -10000.0f, 10000.0f)          \
    P(Float, valMax, "Value Max", 100.0f, -10000.0f, 10000.0f)        \
    P(Bool, clamp, "Clamp", 0)                                        \
    P(List, PreSets, "PreSet Names", 0, kNoEntries, 200, 200)         \
    P(UserData, Reserved, kUserDataSize)
KESTRA_PARAMETER_TABLE(FeedParameterParams, FEEDPARAMETER_PARAMETERS)

}  // namespace feedparameter
