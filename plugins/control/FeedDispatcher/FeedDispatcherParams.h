/*
 * Lists FeedDispatcher's parameters: the receiver radio, the function name and a reserved UserData
 * block of kUserDataSize.
 */
#pragma once
// FeedDispatcher's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feeddispatcher {

inline constexpr int kUserDataSize = 40;

// These values are kReceiverEntries indices, and onDataChange compares paramType against them.
enum Receiver : int { kGeometry = 0, kFunction = 1 };
inline constexpr const char* kReceiverEntries[] = {"Geometry", "Function", nullptr};

#define FEEDDISPATCHER_PARAMETERS(P)                           \
    P(Radio, paramType, "Parameter Type", 0, kReceiverEntries) \
    P(String, functionName, "Function Name", "", 50, 200)      \
    P(UserData, Reserved, kUserDataSize)
KESTRA_PARAMETER_TABLE(FeedDispatcherParams, FEEDDISPATCHER_PARAMETERS)

}  // namespace feeddispatcher
