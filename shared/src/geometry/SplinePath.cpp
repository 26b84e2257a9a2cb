// Three-axis spline paths with an arc-length table and a mapping back from
// arc length to path parameter.
#include <cmath>
#include <limits>

#include "ChordWalk.h"
#include "fontis_shared/Spline.h"

namespace fontis::geometry {

// Path mutators call this, so with auto off m_lengths and m_map go stale until rebuild().
void SplinePath::changed() {
    if (m_auto) rebuild();
}

// Appending is an insert at index count().
void SplinePath::append(Vector3 p, void* user, double value) { insert(count(), p, user, value); }

// Auto recompute is switched off on all three axes, so each insert does not solve on its own. It
// is left off afterward, and all axes are solved once explicitly. m_user and m_userValues are kept
// index-parallel with the samples.
bool SplinePath::insert(int i, Vector3 p, void* user, double value) {
    if (i < 0 || i > count()) return false;
    m_x.setAutoRecompute(false), m_y.setAutoRecompute(false), m_z.setAutoRecompute(false);
    m_x.insert(i, p.x), m_y.insert(i, p.y), m_z.insert(i, p.z);
    m_user.insert(m_user.begin() + i, user);
    m_userValues.insert(m_userValues.begin() + i, value);
    m_x.solve(), m_y.solve(), m_z.solve();
    changed();
    return true;
}

// Works as remove plus insert, so with auto on the path rebuilds twice.
bool SplinePath::set(int i, Vector3 p, void* user, double value) {
    if (i < 0 || i >= count()) return false;
    // The one-axis set keeps the first sample; a path point may move freely.
    remove(i);
    return insert(i, p, user, value);
}

// The explicit solves are needed because the axes' auto recompute was turned off by insert.
bool SplinePath::remove(int i) {
    if (i < 0 || i >= count()) return false;
    m_x.remove(i), m_y.remove(i), m_z.remove(i);
    m_x.solve(), m_y.solve(), m_z.solve();
    m_user.erase(m_user.begin() + i);
    m_userValues.erase(m_userValues.begin() + i);
    changed();
    return true;
}

// Empties the three axes, the length map, the user data and m_lengths; m_auto and m_step are kept.
void SplinePath::clear() {
    m_x.clear(), m_y.clear(), m_z.clear(), m_map.clear();
    m_user.clear();
    m_userValues.clear();
    m_lengths.clear();
}

Vector3 SplinePath::point(int i) const {
    return {static_cast<float>(m_x.value(i)), static_cast<float>(m_y.value(i)), static_cast<float>(m_z.value(i))};
}

// Uses exact float equality and returns the first match, or -1.
int SplinePath::indexOf(Vector3 p) const {
    for (int i = 0; i < count(); ++i)
        if (point(i) == p) return i;
    return -1;
}

// The last sample starts no segment, so evaluate would return 0 there; this special case returns
// the sample itself.
Vector3 SplinePath::segmentPoint(int s, double u) const {
    if (s == count() - 1 && u == 0) return point(s);  // the last sample itself
    return {static_cast<float>(m_x.evaluate(s, u)), static_cast<float>(m_y.evaluate(s, u)),
            static_cast<float>(m_z.evaluate(s, u))};
}

// p advances kSegmentSpan per segment. Example: p = 2.5·kSegmentSpan gives s = 2 and u = 0.5.
Vector3 SplinePath::at(double p) const {
    const int s = static_cast<int>(std::floor(p / kSegmentSpan));
    return segmentPoint(s, (p - kSegmentSpan * s) / kSegmentSpan);
}

// m_lengths[i] is the chord-summed arc length from sample 0 to sample i, with m_lengths[0] = 0.
// m_map holds those lengths as a linear spline by sample index, which inverse() reads.
void SplinePath::rebuild() {
    m_lengths.assign(static_cast<std::size_t>(count()), 0.0);
    m_map.clear();
    m_map.setAutoRecompute(false);
    double total = 0;
    for (int s = 0; s + 1 < count(); ++s) {
        Vector3 prev = point(s);
        for (double t = m_step; t < 1.0 + m_step / 2; t += m_step) {
            const Vector3 next = segmentPoint(s, std::min(t, 1.0));
            total += (next - prev).length();
            prev = next;
        }
        m_lengths[static_cast<std::size_t>(s + 1)] = total;
    }
    for (double l : m_lengths) m_map.append(l);
    m_map.setLinear(true);
    m_map.solve();
}

// Maps an arc length back to the parameter used by at(). It returns -1 outside 0..total or with
// fewer than two samples. Example: lengths 0, 10, 30 and a length of 20 give s = 1 and u = 0.5, so
// the result is 1.5·kSegmentSpan. A zero-length segment gives u = 0.
double SplinePath::inverse(double length) const {
    const int n = m_map.count();
    if (n < 2 || length < m_map.value(0) || length > m_map.value(n - 1)) return -1;
    for (int s = 0; s + 1 < n; ++s) {
        const double a = m_map.value(s), b = m_map.value(s + 1);
        if (length > b) continue;
        const double u = b > a ? (length - a) / (b - a) : 0;
        return kSegmentSpan * (s + u);
    }
    return -1;
}

// It reads m_lengths, so rebuild() must have run since the last change; the edge cases match
// KnotPath::atLength.
Vector3 SplinePath::atLength(double length) const {
    if (count() == 0) return {};
    if (length <= 0) return point(0);
    for (int s = 0; s + 1 < count(); ++s) {
        if (m_lengths[static_cast<std::size_t>(s + 1)] <= length) continue;
        return pointAtLength([this, s](double t) { return segmentPoint(s, t); }, point(s),
                             m_lengths[static_cast<std::size_t>(s)], length, m_step);
    }
    return point(count() - 1);
}

// Compares squared distances; on ties the earlier sample wins, and an empty path gives -1.
int SplinePath::nearestSample(Vector3 p) const {
    int best = -1;
    float bestDist = std::numeric_limits<float>::max();
    for (int i = 0; i < count(); ++i) {
        const float d = (point(i) - p).lengthSquared();
        if (d < bestDist) bestDist = d, best = i;
    }
    return best;
}

// Auto rebuild is paused so the appends do not each rebuild. Each segment keeps its start sample
// and gets ceil(seg/spacing) - 1 samples evenly spaced by arc length. Example: seg 10 with spacing
// 3 gives 3 new points at 2.5, 5 and 7.5. New samples carry nullptr and 0. All points are taken
// from the old path before clear().
void SplinePath::resample(double spacing) {
    if (spacing <= 0 || count() < 2) return;
    const bool autoWas = m_auto;
    m_auto = false;
    // Refreshes m_lengths so segment lengths and atLength match the current samples.
    rebuild();
    std::vector<Vector3> points;
    std::vector<void*> users;
    std::vector<double> values;
    for (int s = 0; s + 1 < count(); ++s) {
        points.push_back(point(s)), users.push_back(m_user[static_cast<std::size_t>(s)]);
        values.push_back(m_userValues[static_cast<std::size_t>(s)]);
        const double seg = m_lengths[static_cast<std::size_t>(s + 1)] - m_lengths[static_cast<std::size_t>(s)];
        // Bounded: a path cannot ask for more than a million new samples per segment.
        const int extra = static_cast<int>(std::min(std::ceil(seg / spacing) - 1, 1e6));
        for (int k = 1; k <= extra; ++k) {
            points.push_back(atLength(m_lengths[static_cast<std::size_t>(s)] + seg * k / (extra + 1)));
            users.push_back(nullptr), values.push_back(0);
        }
    }
    points.push_back(point(count() - 1)), users.push_back(m_user.back()), values.push_back(m_userValues.back());
    clear();
    for (std::size_t i = 0; i < points.size(); ++i) append(points[i], users[i], values[i]);
    m_auto = autoWas;
    rebuild();
}

}  // namespace fontis::geometry
