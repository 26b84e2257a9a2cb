/*
 * projectBox projects a box's eight corners into a ProjectedBox with flags for flat axes. hitsBox
 * then tests a window point against it, with a bounding-rectangle reject before the per-face
 * tests.
 */
#include "ExactPick.h"

#include <algorithm>
#include <vector>

namespace feedhyperlink {

using fontis::geometry::Vector2;
using fontis::geometry::Vector3;

namespace {
// Corner indexes around each face: rows 0 and 1 are z min and max, 2 and 3 x min and max, 4 and 5
// y min and max, so a flat box is tested on its min face.
constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 4, 6, 2}, {1, 5, 7, 3}, {0, 1, 5, 4}, {2, 3, 7, 6}};

bool hitsFace(const ProjectedBox& box, int face, Vector2 mouse) {
    std::vector<Vector2> quad;
    for (int i : kFaces[face]) quad.push_back({box.corners[i].x, box.corners[i].y});
    return fontis::geometry::pointInPolygon(mouse, quad);
}
}  // namespace

// Returns false at the first corner that fails to project, leaving out partly written.
bool projectBox(Vector3 min, Vector3 max, const double model[16], const double camera[16], const int viewport[4],
                ProjectedBox& out) {
    for (int i = 0; i < 8; ++i) {
        const double x = (i & 1) ? max.x : min.x, y = (i & 2) ? max.y : min.y, z = (i & 4) ? max.z : min.z;
        double wx = 0, wy = 0, wz = 0;
        if (!fontis::geometry::gluStyleProject(x, y, z, model, camera, viewport, wx, wy, wz)) return false;
        out.corners[i] = {float(wx), float(wy), float(wz)};
    }
    out.flatZ = min.z == max.z;
    out.flatY = min.y == max.y;
    out.flatX = min.x == max.x;
    return true;
}

bool hitsBox(const ProjectedBox& box, double mx, double my) {
    const Vector2 mouse{float(mx), float(my)};
    if (box.flatZ) return hitsFace(box, 0, mouse);
    if (box.flatY) return hitsFace(box, 4, mouse);
    if (box.flatX) return hitsFace(box, 2, mouse);
    float left = 10000000, right = -10000000, bottom = 10000000, top = -10000000;
    for (const Vector3& c : box.corners) {
        left = std::min(left, c.x), right = std::max(right, c.x);
        bottom = std::min(bottom, c.y), top = std::max(top, c.y);
    }
    // The comparisons are strict, so a point exactly on the rectangle's edge misses.
    if (!(mouse.x > left && mouse.x < right && mouse.y > bottom && mouse.y < top)) return false;
    for (int face = 0; face < 6; ++face)
        if (hitsFace(box, face, mouse)) return true;
    return false;
}

}  // namespace feedhyperlink
