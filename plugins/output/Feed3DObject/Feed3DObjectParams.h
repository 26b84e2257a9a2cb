/*
 * Feed3DObject's five parameters, listed once in the macro below and expanded by the parameter
 * table into its fields and registrations.
 */
#pragma once
// Feed3DObject's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feed3dobject {

#define FEED3DOBJECT_PARAMETERS(P)                           \
    P(Bool, StartAnimation, "Start Animation After Copy", 0) \
    P(String, Prefix, "Prefix", "", 50, 200)                 \
    P(Bool, isFolder, "Prefix is Folder (=Append /)", 0)     \
    P(String, Suffix, "Suffix", "", 50, 200)                 \
    P(String, DefaultObject, "Default Object", "", 50, 200)
KESTRA_PARAMETER_TABLE(Feed3DObjectParams, FEED3DOBJECT_PARAMETERS)

}  // namespace feed3dobject
