#pragma once
// FeedDirector's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feeddirector {

#define FEEDDIRECTOR_PARAMETERS(P)                           \
    P(Bool, UseContainer, "Use the container's director", 1) \
    P(String, Director, "Director Name", "Default", 100, 200, kestra::frame::hidden())
KESTRA_PARAMETER_TABLE(FeedDirectorParams, FEEDDIRECTOR_PARAMETERS)

}  // namespace feeddirector
