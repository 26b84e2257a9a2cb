#pragma once
// Exact picking: is a window point over a box projected to the screen? The
// eight corners (corner i takes max x for bit 0, max y for bit 1, max z for
// bit 2) are projected and the six faces tested by crossing number; a box flat
// in one axis is tested only against its one face.

#include "fontis_shared/Geometry.h"

namespace feedhyperlink {

// The projected corners, window y from the bottom.
struct ProjectedBox {
    fontis::geometry::Vector3 corners[8];
    bool flatX = false, flatY = false, flatZ = false;
};

bool projectBox(fontis::geometry::Vector3 min, fontis::geometry::Vector3 max, const double model[16],
                const double camera[16], const int viewport[4], ProjectedBox& out);
// The mouse point (window y from the bottom) against the projected box.
bool hitsBox(const ProjectedBox& box, double mx, double my);

}  // namespace feedhyperlink
