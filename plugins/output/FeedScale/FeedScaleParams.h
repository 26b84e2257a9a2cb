#pragma once
// FeedScale's own parameters, in registration order.

#include "fontis_shared/AxisTransformParams.h"
#include "kestra/frame/ParameterTable.h"

namespace feedscale {

#define FEEDSCALE_PARAMETERS(P) FONTIS_AXIS_TRANSFORM_ROWS(P, 6, "matMin", "Scale Min", "matMax", "Scale Max")
KESTRA_PARAMETER_TABLE(FeedScaleParams, FEEDSCALE_PARAMETERS)

}  // namespace feedscale
