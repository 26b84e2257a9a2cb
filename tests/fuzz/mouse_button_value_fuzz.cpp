// The mouse sensor's button values as the mouse action and mouse position
// plug-ins read them, one per line, through the drag states and the moves.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "DragStates.h"
#include "MouseMove.h"
#include "fontis_shared/MouseButtonValue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    feedmouseaction::DragState state;
    feedmouseposition::Position at{1, 2, 3};
    std::string line;
    while (std::getline(lines, line)) {
        fontis::MouseButtonValue v{7, 7, 7, 7};
        if (!fontis::readMouseButtonValue(line.c_str(), v)) {
            if (v.button != 7 || v.pressed != 7 || v.x != 7 || v.y != 7) __builtin_trap();
            continue;
        }
        const int startX = state.startX, startY = state.startY;
        feedmouseaction::step(state, v, 10);
        if (state.dragging && (state.horizontal != 0 && state.horizontal != 1 && state.horizontal != 2))
            __builtin_trap();
        at = feedmouseposition::dragPosition(v.button % 7, startX, startY, at, v.x, v.y, 2.5f, 0.5f, at);
        at = feedmouseposition::snapToGrid(at, {0.5f, 0, 0}, {2, 0, 1});
    }
    return 0;
}
