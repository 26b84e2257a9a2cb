#pragma once
// The object plug-in's parameters; the entries of Type are the module's type
// list, given at registration.

#include "kestra/frame/ParameterTable.h"

namespace feedobject {

#define FEEDOBJECT_PARAMETERS(P)                               \
    P(List, Type, "Type", 0, nullptr, 400, 80)                 \
    P(String, TypeStr, "Type String (View Only)", "", 56, 200) \
    P(Text, Fields, "Fields", 400, 80)
KESTRA_PARAMETER_TABLE(FeedObjectParams, FEEDOBJECT_PARAMETERS)

}  // namespace feedobject
