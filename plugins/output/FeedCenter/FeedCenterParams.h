#pragma once
// FeedCenter's own parameters, in registration order.

#include "fontis_shared/AxisTransformParams.h"
#include "kestra/frame/ParameterTable.h"

namespace feedcenter {

#define FEEDCENTER_PARAMETERS(P) FONTIS_AXIS_TRANSFORM_ROWS(P, 6, "centerMin", "Center Min", "centerMax", "Center Max")
KESTRA_PARAMETER_TABLE(FeedCenterParams, FEEDCENTER_PARAMETERS)

}  // namespace feedcenter
