// A knot path: cubic Hermite segments between knots, measured by arc length.
#include <algorithm>
#include <cmath>

#include "ChordWalk.h"
#include "fontis_shared/Spline.h"

namespace fontis::geometry {

void KnotPath::add(Vector3 p) {
    Knot k;
    k.position = {p.x, p.y, p.z};
    m_knots.push_back(k);
}

// Evaluates segment s at t in [0,1] per axis in Horner form, position + t*(derivative + t*(c +
// t*d)), so t = 0 gives knot s. The coefficients come from solve(), which fills them only for
// knots 0..n-2, so s must be below the last knot index.
Vector3 KnotPath::segmentPoint(int s, double t) const {
    const Knot& k = m_knots[static_cast<std::size_t>(s)];
    double r[3];
    for (int a = 0; a < 3; ++a) {
        const auto i = static_cast<std::size_t>(a);
        r[a] = k.position[i] + t * (k.derivative[i] + t * (k.c[i] + t * k.d[i]));
    }
    return {static_cast<float>(r[0]), static_cast<float>(r[1]), static_cast<float>(r[2])};
}

// Turning off auto recompute lets all samples be appended before the single solve() call. The
// segment coefficients of each axis are then copied into knots 0..n-2.
void KnotPath::solve() {
    const int n = static_cast<int>(m_knots.size());
    for (int a = 0; a < 3; ++a) {
        Spline s;
        s.setAutoRecompute(false);
        for (const Knot& k : m_knots) s.append(k.position[static_cast<std::size_t>(a)]);
        s.solve();
        for (int i = 0; i + 1 < n; ++i) {
            Knot& k = m_knots[static_cast<std::size_t>(i)];
            k.derivative[static_cast<std::size_t>(a)] = s.b(i);
            k.c[static_cast<std::size_t>(a)] = s.c(i);
            k.d[static_cast<std::size_t>(a)] = s.d(i);
        }
    }
    // Each knot's length becomes the arc length from the first knot to it, summed over chords at t
    // steps of m_step. For example, m_step 0.25 samples t = 0.25, 0.5, 0.75 and 1, giving four
    // chords per segment. The bound 1 + m_step/2 lets the sample near t = 1 survive float drift,
    // and std::min pins it to exactly 1.
    double total = 0;
    for (int i = 0; i < n; ++i) {
        m_knots[static_cast<std::size_t>(i)].length = total;
        // The last knot gets the full total but starts no segment, so the chord walk stops here.
        if (i + 1 == n) break;
        Vector3 prev = segmentPoint(i, 0);
        for (double t = m_step; t < 1.0 + m_step / 2; t += m_step) {
            const Vector3 next = segmentPoint(i, std::min(t, 1.0));
            total += (next - prev).length();
            prev = next;
        }
    }
}

// Returns the first knot for lengths at or below zero and the last knot for lengths past the end.
// Otherwise it hands the segment that contains the length to pointAtLength, along with that
// segment's start point and start length.
Vector3 KnotPath::atLength(double length) const {
    const int n = static_cast<int>(m_knots.size());
    if (n == 0) return {};
    auto pos = [this](int i) {
        const auto& p = m_knots[static_cast<std::size_t>(i)].position;
        return Vector3{static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
    };
    if (length <= 0) return pos(0);
    for (int s = 0; s + 1 < n; ++s) {
        // A length exactly equal to a knot's length skips the segment ending there and resolves in
        // the next segment.
        if (m_knots[static_cast<std::size_t>(s + 1)].length <= length) continue;
        return pointAtLength([this, s](double t) { return segmentPoint(s, t); }, pos(s),
                             m_knots[static_cast<std::size_t>(s)].length, length, m_step);
    }
    return pos(n - 1);
}

// For each interior knot, builds the triangle prev-knot-next with side w to prev, side h to next
// and side l from prev to next. w*sinP is the knot's height above the line prev-next. When that
// height exceeds the tolerance, the step is capped at tolerance/sinP and tolerance/sinN. Example:
// prev (0,0,0), knot (1,1,0), next (2,0,0) gives w = h = √2, l = 2, angleP = 45° and height 1;
// with tolerance 0.1 the step becomes 0.1/0.707 ≈ 0.141.
double KnotPath::safeStep(double tolerance) const {
    const double total = totalLength();
    double step = total;
    auto pos = [this](std::size_t i) {
        const auto& p = m_knots[i].position;
        return Vector3{static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
    };
    for (std::size_t i = 1; i + 1 < m_knots.size(); ++i) {
        const Vector3 toPrev = pos(i - 1) - pos(i), toNext = pos(i + 1) - pos(i);
        const double w = toPrev.length(), h = toNext.length();
        // A knot that coincides with a neighbour has no defined angle and would divide by zero, so
        // it adds no limit.
        if (w <= 0 || h <= 0) continue;
        const double cosK = std::clamp(static_cast<double>(toPrev.dot(toNext)) / (w * h), -1.0, 1.0);
        const double l = std::sqrt(std::max(0.0, w * w + h * h - 2 * w * h * cosK));
        // l is zero when prev and next coincide; the triangle then degenerates.
        if (l <= 0) continue;
        const double angleP = std::acos(std::clamp((w * w + l * l - h * h) / (2 * w * l), -1.0, 1.0));
        const double angleN = std::acos(std::clamp((h * h + l * l - w * w) / (2 * h * l), -1.0, 1.0));
        const double sinP = std::sin(angleP), sinN = std::sin(angleN);
        if (tolerance < w * sinP) {
            if (sinP > 0) step = std::min(step, tolerance / sinP);
            if (sinN > 0) step = std::min(step, tolerance / sinN);
        }
    }
    // If no knot imposed a limit, the step stays at the total length, and a step below kEps also
    // falls back to it.
    return step < kEps ? total : step;
}

}  // namespace fontis::geometry
