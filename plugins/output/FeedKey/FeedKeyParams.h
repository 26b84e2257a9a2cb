#pragma once
// FeedKey registers no parameters of its own.

#include "kestra/frame/ParameterTable.h"

namespace feedkey {

KESTRA_EMPTY_PARAMETER_TABLE(FeedKeyParams);

}  // namespace feedkey
