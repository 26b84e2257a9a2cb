#pragma once
// FeedSystem's one parameter.

#include "kestra/frame/ParameterTable.h"

namespace feedsystem {

#define FEEDSYSTEM_PARAMETERS(P) P(Bool, noWait, "No Wait", 0)
KESTRA_PARAMETER_TABLE(FeedSystemParams, FEEDSYSTEM_PARAMETERS)

}  // namespace feedsystem
