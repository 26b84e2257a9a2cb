/*
 * Turns a stream of mouse button values into the drag commands they trigger. step keeps the press
 * point in the caller's DragState and classifies each axis of the movement from it into a state.
 * It emits a command only when an axis's state changes, mapping the new state back to a command.
 * The same DragState must be passed on every call.
 */
#include "DragStates.h"

#include <cstdlib>

namespace feedmouseaction {

namespace {

int horizontalState(long long dx, int threshold) {
    // A movement equal to the threshold is still within it: with 10, dx 10 gives 0, 11 gives 1 and
    // -11 gives 2.
    if (std::llabs(dx) <= threshold) return 0;
    return dx > 0 ? 1 : 2;
}

int verticalState(long long dy, int threshold) {
    if (std::llabs(dy) <= threshold) return 0;
    return dy > 0 ? 16 : 32;
}

Command horizontalCommand(int state) {
    if (state == 1) return Command::DragLeft;
    if (state == 2) return Command::DragRight;
    return Command::DragHorizontalStop;
}

Command verticalCommand(int state) {
    if (state == 16) return Command::DragDown;
    if (state == 32) return Command::DragUp;
    return Command::DragVerticalStop;
}

}  // namespace

std::vector<Command> step(DragState& state, const fontis::MouseButtonValue& value, int threshold) {
    std::vector<Command> sent;
    const bool pressed = value.pressed != 0;
    // A release while not dragging sends nothing, and neither does a press value that changes no
    // state.
    if (!state.dragging && pressed) {
        state.dragging = true;
        state.startX = value.x;
        state.startY = value.y;
        state.horizontal = state.vertical = 0;
        sent.push_back(Command::MouseDown);
    } else if (state.dragging && pressed) {
        // In 64 bits: pixel values come from the pool and may be any integer.
        const int h = horizontalState(static_cast<long long>(value.x) - state.startX, threshold);
        const int v = verticalState(static_cast<long long>(value.y) - state.startY, threshold);
        // With threshold 10 and a press at (100,100), a value at (120,95) sends only DragLeft; a
        // later one at (130,95) sends nothing.
        if (h != state.horizontal) sent.push_back(horizontalCommand(h));
        if (v != state.vertical) sent.push_back(verticalCommand(v));
        state.horizontal = h;
        state.vertical = v;
    } else if (state.dragging && !pressed) {
        state = DragState{};
        sent.push_back(Command::MouseUp);
    }
    return sent;
}

}  // namespace feedmouseaction
