/*
 * Declares FeedGeom's parameters: the group parent, an index offset in -1000..1000, the copy and
 * start-animation switches and a reserved user-data block of kUserDataSize.
 */
#pragma once
// FeedGeom's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedgeom {

inline constexpr int kUserDataSize = 24;

#define FEEDGEOM_PARAMETERS(P)                               \
    P(Container, GroupParent, "Group Parent", "")            \
    P(Int, offset, "Container Index Offset", 0, -1000, 1000) \
    P(Bool, copyContainer, "Copy Container", 0)              \
    P(Bool, StartAnimation, "Start Animation After Copy", 0) \
    P(UserData, Reserved, kUserDataSize)
KESTRA_PARAMETER_TABLE(FeedGeomParams, FEEDGEOM_PARAMETERS)

}  // namespace feedgeom
