#pragma once
// FeedParamTracker's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedparamtracker {

inline constexpr int kNameMax = 200;  // functionName, paramName
inline constexpr int kUserDataSize = 240;

// The sources, in the order of the "Parameter Type" entries.
enum Source : int { kGeometry = 0, kFunction = 1, kAlpha = 2 };
// Where the object container is, in the order of the "Which" entries.
enum Which : int { kParent = 0, kGrandParent = 1, kGreatGrandParent = 2, kRemote = 3 };

inline constexpr const char* kWhichEntries[] = {"PARENT", "GrPARENT", " GrGrPARENT ", "REMOTE", nullptr};
inline constexpr const char* kSourceEntries[] = {" Geometry ", " Function ", "Alpha", nullptr};
inline constexpr const char* kNoEntries[] = {nullptr};

// PreSets is registered by hand (its entries come from the presets file).
#define FEEDPARAMTRACKER_PARAMETERS(P)                           \
    P(Bool, useObjContainer, "Use Object Container", 0)          \
    P(Radio, whichObjContainer, "    Which", 0, kWhichEntries)   \
    P(Container, objContainer, "Data Object Container", "")      \
    P(Radio, paramType, "Parameter Type", 0, kSourceEntries)     \
    P(String, functionName, "Function Name", "", 50, kNameMax)   \
    P(String, paramName, "Parameter Name", "text", 50, kNameMax) \
    P(Bool, alwaysUpdate, "Always Update", 1)                    \
    P(List, PreSets, "PreSet Names", 0, kNoEntries, 200, 200)    \
    P(UserData, Reserved, kUserDataSize)
KESTRA_PARAMETER_TABLE(FeedParamTrackerParams, FEEDPARAMTRACKER_PARAMETERS)

}  // namespace feedparamtracker
