// What the path walk tells a caller that asked (fontis::detail::PathStop): where it
// stopped short of what the path names, and what its typed segments made. A walk
// for getField asks nothing: `stop` is null, and nothing is noted.
#pragma once

#include <string_view>

#include "core/PathStop.h"

namespace fontis::detail {

// The walk stopped at `name`, with `rest` of the path left (null: none).
void noteStop(PathStop* stop, PathStop::Kind kind, std::string_view name, const char* rest);

// A typed segment made `f`; the first one made is kept.
void noteMade(PathStop* stop, DataField* f);

}  // namespace fontis::detail
