#pragma once
// FeedMaterialIndex's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedmaterialindex {

#define FEEDMATERIALINDEX_PARAMETERS(P) P(Int, offset, "Table Offset", 0, 0, 255)
KESTRA_PARAMETER_TABLE(FeedMaterialIndexParams, FEEDMATERIALINDEX_PARAMETERS)

}  // namespace feedmaterialindex
