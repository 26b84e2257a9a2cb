#pragma once
// The mouse action's reading of a button value: press, release and the
// crossing of the movement threshold in each direction, as the commands they
// send.

#include <vector>

#include "fontis_shared/MouseButtonValue.h"

namespace feedmouseaction {

// The commands of the parameter table, by what triggers them.
enum class Command { MouseDown, MouseUp, DragLeft, DragRight, DragHorizontalStop, DragDown, DragUp, DragVerticalStop };

// Horizontal states 0 (within the threshold), 1 (moved right), 2 (moved left);
// vertical states 0, 16 (moved down), 32 (moved up).
struct DragState {
    int startX = -1;
    int startY = -1;
    bool dragging = false;
    int horizontal = 0;
    int vertical = 0;
};

// Advances the state by one button value and gives the commands it triggers,
// in order. Every press starts the drag at the press point with both states
// cleared; every release ends it and forgets the start. A movement to the
// right triggers DragLeft and one downwards (y grows) DragDown.
std::vector<Command> step(DragState& state, const fontis::MouseButtonValue& value, int threshold);

}  // namespace feedmouseaction
