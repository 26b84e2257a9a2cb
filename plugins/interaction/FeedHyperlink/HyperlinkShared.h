/*
 * Declares the drag-and-drop record and its accessor: processEvent and endDrag write who drags and
 * where it dropped, and other instances' dropStep reads it.
 */
#pragma once
// The drag-and-drop state all FeedHyperlink instances of the process share.

#include <cstdint>
#include <limits>

class FeedHyperlink;

namespace feedhyperlink {

inline constexpr float kFarthest = std::numeric_limits<float>::max();

struct DragShared {
    FeedHyperlink* dragging = nullptr;
    FeedHyperlink* lastDragging = nullptr;
    float nearestDragDepth = kFarthest;
    std::int32_t dropTarget = -1;
    std::int32_t dropX = -1, dropY = -1;
    std::int64_t dropFrame = 0;
    std::int64_t lastClickFrame = -1, lastPositionFrame = -1;
    bool shiftHeld = false;
    bool pickingBusy = false;
    std::int32_t lastWindow = 0;
    bool resetPending = true;
};

DragShared& shared();

}  // namespace feedhyperlink
