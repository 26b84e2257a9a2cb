#pragma once
// FeedRotation's own parameters, in registration order.

#include "fontis_shared/AxisTransformParams.h"
#include "kestra/frame/ParameterTable.h"

namespace feedrotation {

#define FEEDROTATION_PARAMETERS(P) FONTIS_AXIS_TRANSFORM_ROWS(P, 2, "rotMin", "Rotation Min", "rotMax", "Rotation Max")
KESTRA_PARAMETER_TABLE(FeedRotationParams, FEEDROTATION_PARAMETERS)

}  // namespace feedrotation
