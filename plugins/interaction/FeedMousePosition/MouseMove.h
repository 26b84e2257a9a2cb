#pragma once
// How the mouse moves a container: the position during a drag from the
// position at the press, and the snap to a grid at the release.

namespace feedmouseposition {

struct Position {
    float x = 0;
    float y = 0;
    float z = 0;
    bool operator==(const Position&) const = default;
};

// The position for the mouse at (x, y) (y from the top edge) after a press at
// (startX, startY) with the container at `atPress`: the horizontal movement
// times sensX and the upward movement times sensY, added to the axes the
// format names (Y Z: horizontal to Y, upward to Z). Axes the format leaves
// out keep their values in `current`.
Position dragPosition(int format, int startX, int startY, Position atPress, int x, int y, float sensX, float sensY,
                      Position current);

// Each axis whose grid size is above 0 moved to the nearest grid line:
// floor((v - origin) / size + 0.5) x size + origin; the others as they are.
Position snapToGrid(Position p, Position origin, Position size);

}  // namespace feedmouseposition
