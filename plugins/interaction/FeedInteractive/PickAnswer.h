#pragma once
// The pick record and the reading of the renderer's answer to a pick.

#include <cstdint>

namespace feed_interactive {

// The reply record of 'DROP' and 'FDRP' (16 bytes).
struct PickResult {
    float depth;
    std::int32_t id;  // -1: nothing hit
    std::int32_t x;
    std::int32_t y;  // from the top edge
};
static_assert(sizeof(PickResult) == 16);

// Reads "#<id>[ <depth>]" into id and depth: id -1 and depth 0 for an answer
// without "#"; after a blank the depth is clamped to [0.00001, 0.99999] (a
// missing or unreadable number gives 0.00001). x and y are left alone.
void readPickAnswer(const char* answer, PickResult& pick);

}  // namespace feed_interactive
