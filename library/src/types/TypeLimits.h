// Bounds on what definition files may ask for.
#pragma once

#include "fontis/Limits.h"

namespace fontis_types {

// Longest type or field name kept (longer names are cut).
constexpr unsigned kMaxNameLength = fontis::kMaxNameLength;
// A declared size above this is cut to it before it is checked against the element
// limits of values and arrays (so the parse itself never overflows).
constexpr long long kMaxDeclaredSize = fontis::kMaxIndex;

}  // namespace fontis_types
