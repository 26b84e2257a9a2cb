#pragma once
// The pick record and the reading of the renderer's answer to a pick.

#include "fontis_shared/PickRecord.h"

namespace feed_interactive {

using fontis::PickResult;

// Reads "#<id>[ <depth>]" into id and depth: id -1 and depth 0 for an answer
// without "#"; after a blank the depth is clamped to [0.00001, 0.99999] (a
// missing or unreadable number gives 0.00001). x and y are left alone.
void readPickAnswer(const char* answer, PickResult& pick);

}  // namespace feed_interactive
