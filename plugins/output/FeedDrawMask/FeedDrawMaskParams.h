#pragma once
// FeedDrawMask registers no parameters of its own.

#include "kestra/frame/ParameterTable.h"

namespace feeddrawmask {

KESTRA_EMPTY_PARAMETER_TABLE(FeedDrawMaskParams);

}  // namespace feeddrawmask
