/*
 * Pure position arithmetic for FeedMousePosition: the handler calls dragPosition on every held
 * value and snapToGrid once at the release.
 */
#include "MouseMove.h"

#include <cmath>

#include "FeedMousePositionParams.h"

namespace feedmouseposition {

namespace {

float snapAxis(float v, float origin, float size) {
    // !(size > 0) also catches NaN. With v 7.4, origin 1 and size 2: floor(3.2 + 0.5) = 3, so the
    // result is 3 x 2 + 1 = 7.
    if (!(size > 0)) return v;
    return std::floor((v - origin) / size + 0.5f) * size + origin;
}

}  // namespace

Position dragPosition(int format, int startX, int startY, Position atPress, int x, int y, float sensX, float sensY,
                      Position current) {
    // In floating point: pixel values come from the pool and may be any integer.
    const float dx = static_cast<float>(static_cast<double>(x) - startX) * sensX;
    // startY - y makes upward movement positive: a press at y 200 and a value at 150 with
    // sensitivity 1 give +50.
    const float dv = static_cast<float>(static_cast<double>(startY) - y) * sensY;
    Position p = current;
    switch (format) {
        case kX:
            p.x = dx + atPress.x;
            break;
        case kY:
            p.y = dv + atPress.y;
            break;
        case kZ:
            p.z = dv + atPress.z;
            break;
        case kXY:
            p.x = dx + atPress.x;
            p.y = dv + atPress.y;
            break;
        case kXZ:
            p.x = dx + atPress.x;
            p.z = dv + atPress.z;
            break;
        case kYZ:
            p.y = dx + atPress.y;
            p.z = dv + atPress.z;
            break;
        default:
            break;
    }
    return p;
}

Position snapToGrid(Position p, Position origin, Position size) {
    return {snapAxis(p.x, origin.x, size.x), snapAxis(p.y, origin.y, size.y), snapAxis(p.z, origin.z, size.z)};
}

}  // namespace feedmouseposition
