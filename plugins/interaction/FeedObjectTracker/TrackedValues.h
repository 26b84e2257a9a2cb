#pragma once
// Reads the property of a container that the object tracker follows.

#include <optional>

#include "TrackerText.h"
#include "kestra/api/types.h"

namespace feedobjecttracker {

// The three values of `type` (TrackType) for the container: its own or, with
// `absolute`, its absolute position, rotation or scaling; the size of its
// bounding box (0 0 0 when it has none); its absolute position on the screen
// (y from the top edge; none while it does not project); or `visible` (0 or
// 1) on every axis.
std::optional<Axes> trackedValues(kestra_id container, int type, bool absolute, bool visible);

}  // namespace feedobjecttracker
