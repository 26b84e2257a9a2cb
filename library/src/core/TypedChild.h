// The child a typed segment names in a structure ("string:x", "node:x", "Team:x",
// "Team[3]:x", "DataHashTable:x:Team"): the one there, retyped as the segment says,
// or one made and filed. Objects, arrays and keyed tables are made and retyped
// through the typed-segment hooks (fontis/TypedSegments.h).
#pragma once

#include "core/PathSegment.h"
#include "core/PathStop.h"

class DataField;
class FeedStructure;

namespace fontis::detail {

// Null when the segment names nothing: `stop` (when asked) learns why when a keyed
// table stays as it is or a value would hold nothing of the rest; a refusal by a
// bound is said.
DataField* typedChild(FeedStructure& at, PathSegment& segment, PathStop* stop);

}  // namespace fontis::detail
