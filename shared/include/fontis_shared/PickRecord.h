#pragma once
// What the interaction plug-ins share about the mouse and the scene's
// picking service: the reply record of 'DROP' and 'FDRP', and the mouse
// position counted from the top edge, as renderer commands and picks count it.

#include <cstdint>

namespace fontis {

// The reply record of 'DROP' and 'FDRP' (16 bytes).
struct PickResult {
    float depth;
    std::int32_t id;  // -1: nothing hit
    std::int32_t x;
    std::int32_t y;  // from the top edge
};
static_assert(sizeof(PickResult) == 16);

// The mouse position of the window with y counted from the top edge (the
// host counts it from the bottom edge).
void mouseFromTop(std::int32_t window, std::int32_t& x, std::int32_t& y);

}  // namespace fontis
