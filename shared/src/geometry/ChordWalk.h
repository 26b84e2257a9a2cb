#pragma once
// Arc length along one path segment, walked in chords of a fixed step in the
// segment's parameter (0 to 1).
#include <algorithm>

#include "fontis_shared/Spline.h"

namespace fontis::geometry {

// The point at arc length `length` on a segment that starts at `start` at
// arc length `run`; the segment's end when `length` lies beyond it.
// `pointAt(t)` gives the segment's point at parameter t.
template <class PointAt>
Vector3 pointAtLength(PointAt pointAt, Vector3 start, double run, double length, double step) {
    Vector3 prev = start;
    for (double t = step; t < 1.0 + step / 2; t += step) {
        const Vector3 next = pointAt(std::min(t, 1.0));
        const float chord = (next - prev).length();
        if (run + chord >= length && chord > 0)
            return prev + (next - prev) * static_cast<float>((length - run) / chord);
        run += chord;
        prev = next;
    }
    return prev;
}

}  // namespace fontis::geometry
