#pragma once
// FeedTextKerning's own parameter: the rebuild switch, hidden in the editor
// and set by the 'RBLD' message.

#include "kestra/frame/ParameterTable.h"

namespace feedtextkerning {

inline constexpr int kUserDataSize = 72;

#define FEEDTEXTKERNING_PARAMETERS(P)                                  \
    P(Int, RebuildNow, "RebuildNow", 0, 0, 1, kestra::frame::hidden()) \
    P(UserData, Reserved, kUserDataSize)
KESTRA_PARAMETER_TABLE(FeedTextKerningParams, FEEDTEXTKERNING_PARAMETERS)

}  // namespace feedtextkerning
