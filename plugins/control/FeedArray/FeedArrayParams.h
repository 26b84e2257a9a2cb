#pragma once
// The array plug-in's parameters; the entries of Type are the module's type
// list, given at registration.

#include "kestra/frame/ParameterTable.h"

namespace feedarray {

#define FEEDARRAY_PARAMETERS(P)                                \
    P(List, Type, "Type", 0, nullptr, 400, 80)                 \
    P(String, TypeStr, "Type String (View Only)", "", 56, 400) \
    P(Text, Fields, "Fields", 400, 80)
KESTRA_PARAMETER_TABLE(FeedArrayParams, FEEDARRAY_PARAMETERS)

}  // namespace feedarray
