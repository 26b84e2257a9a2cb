#pragma once
// FeedSerialGPS's one parameter.

#include "kestra/frame/ParameterTable.h"

namespace feedgps {

#define FEEDSERIALGPS_PARAMETERS(P) P(Int, PortNumber, "Port (COM) Number ", 1, 1, 99)
KESTRA_PARAMETER_TABLE(FeedSerialGPSParams, FEEDSERIALGPS_PARAMETERS)

}  // namespace feedgps
