// Vector operations and 2D/3D geometry helpers.
#include <algorithm>
#include <cmath>

#include "fontis_shared/Geometry.h"

namespace fontis::geometry {

namespace {
// Clamping keeps acos defined when rounding pushes a dot product just past ±1.
float clampedAcos(float cosine) { return std::acos(std::clamp(cosine, -1.0f, 1.0f)); }
}  // namespace

float Vector2::length() const { return std::sqrt(dot(*this)); }
// A zero vector stays zero.
void Vector2::normalize() {
    const float len = length();
    if (len > 0) *this /= len;
}
// Returns radians in [0, π]. If either vector is zero it stays zero, the dot product is 0 and the
// result is π/2.
float Vector2::angle(Vector2 o) const {
    Vector2 a = *this, b = o;
    a.normalize();
    b.normalize();
    return clampedAcos(a.dot(b));
}

float Vector3::length() const { return std::sqrt(lengthSquared()); }
void Vector3::normalize() {
    const float len = length();
    if (len > 0) *this /= len;
}
float Vector3::angle(Vector3 o) const {
    Vector3 a = *this, b = o;
    a.normalize();
    b.normalize();
    return clampedAcos(a.dot(b));
}

// Intersects the infinite lines; det = 0 means parallel and hit is untouched. Example: a
// (0,0)-(2,0) and b (1,-1)-(1,1) give det = 4 and t = 0.5, so hit = (1,0).
bool intersectLines2(Vector2 a0, Vector2 a1, Vector2 b0, Vector2 b1, Vector2& hit) {
    const Vector2 da = a1 - a0, db = b1 - b0;
    const float det = da.x * db.y - da.y * db.x;
    if (det == 0) return false;
    const Vector2 ab = b0 - a0;
    const float t = (ab.x * db.y - ab.y * db.x) / det;
    hit = a0 + da * t;
    return true;
}

// Uses Pythagoras, |v|² minus the squared part of v along dir. A zero dir gives the squared
// distance to a.
float distanceSquaredToLine2(Vector2 p, Vector2 a, Vector2 dir) {
    const Vector2 v = p - a;
    if (dir.length() == 0) return v.dot(v);
    dir.normalize();
    const float along = v.dot(dir);
    return v.dot(v) - along * along;
}

// Only the direction of dir matters; a zero dir returns a.
Vector2 nearestPointOnLine2(Vector2 p, Vector2 a, Vector2 dir) {
    if (dir.length() == 0) return a;
    dir.normalize();
    return a + dir * (p - a).dot(dir);
}

// Returns the vertex with the smallest y, breaking ties by smaller x; an empty polygon gives -1.
int lowestVertex(const std::vector<Vector2>& polygon) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(polygon.size()); ++i) {
        const Vector2& v = polygon[static_cast<std::size_t>(i)];
        if (best < 0) {
            best = i;
            continue;
        }
        const Vector2& b = polygon[static_cast<std::size_t>(best)];
        if (v.y < b.y || (v.y == b.y && v.x < b.x)) best = i;
    }
    return best;
}

// Casts a ray toward +x and toggles on each crossing (even-odd rule). The straddle test guarantees
// a.y ≠ b.y before dividing, so horizontal edges never count. An empty polygon returns false.
bool pointInPolygon(Vector2 p, const std::vector<Vector2>& polygon) {
    bool inside = false;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vector2 &a = polygon[i], &b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

Vector3 cross(Vector3 a, Vector3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// Follows the right-hand rule for the order a, b, c; a degenerate triangle gives a zero vector.
Vector3 triangleNormal(Vector3 a, Vector3 b, Vector3 c) {
    Vector3 n = cross(b - a, c - a);
    n.normalize();
    return n;
}

Vector3 centroid(Vector3 a, Vector3 b, Vector3 c) { return (a + b + c) / 3.0f; }

// Uses the identity 16·A² = 4|ab|²|ac|² - (|ab|² + |ac|² - |bc|²)². fabs absorbs tiny negative
// rounding. Example: (0,0,0), (1,0,0), (0,1,0) give sqrt(4) = 2, four times the area 0.5.
float fourTimesArea(Vector3 a, Vector3 b, Vector3 c) {
    const float ab = (b - a).lengthSquared(), ac = (c - a).lengthSquared(), bc = (c - b).lengthSquared();
    const float k = ab - bc + ac;
    return std::sqrt(std::fabs(4 * ab * ac - k * k));
}

// Gives the signed volume of the parallelepiped on a, b and c.
float tripleProduct(Vector3 a, Vector3 b, Vector3 c) { return a.dot(cross(b, c)); }

// The result is a true distance only for a unit n; otherwise it is scaled by |n|.
float signedDistanceToPlane(Vector3 p, Vector3 q, Vector3 n) { return n.dot(p - q); }
float distanceToPlane(Vector3 p, Vector3 q, Vector3 n) { return std::fabs(signedDistanceToPlane(p, q, n)); }

// Solves p + d·s on the plane through q, with s = n·(q - p)/(n·d); a line lying in the plane is
// also reported as no hit.
bool intersectLinePlane(Vector3 p, Vector3 d, Vector3 q, Vector3 n, Vector3& hit) {
    const float nd = n.dot(d);
    if (nd == 0) return false;  // parallel: no point to report
    hit = p + d * (-(n.dot(p) - n.dot(q)) / nd);
    return true;
}

// Measures to the infinite line through a and b; if a equals b it gives the squared distance to a.
float distanceSquaredToLine(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 v = p - a;
    Vector3 u = b - a;
    if (u.length() == 0) return v.lengthSquared();
    u.normalize();
    const float along = v.dot(u);
    return v.lengthSquared() - along * along;
}

// Solves the 2×2 normal equations for s and t on the infinite lines a0 + s·da and b0 + t·db.
// Near-parallel lines return false and leave the outputs untouched.
bool closestPoints(Vector3 a0, Vector3 da, Vector3 b0, Vector3 db, Vector3& onA, Vector3& onB) {
    const Vector3 r = a0 - b0;
    const float a = da.dot(da), b = da.dot(db), c = db.dot(db), d = da.dot(r), e = db.dot(r);
    const float den = a * c - b * b;
    if (std::fabs(den) < kEps) return false;
    const float s = (b * e - c * d) / den, t = (a * e - b * d) / den;
    onA = a0 + da * s;
    onB = b0 + db * t;
    return true;
}

Vector3 projectOntoLine(Vector3 p, Vector3 a, Vector3 dir) {
    if (dir.length() == 0) return a;
    dir.normalize();
    return a + dir * (p - a).dot(dir);
}

// Gives asin(sine) for a non-negative cosine and π - asin(sine) otherwise; a near-zero sine snaps
// to 0 or π. Example: sine 0.5 with cosine -1 gives 5π/6.
double angleFromSine(double sine, double cosine) {
    sine = std::clamp(sine, -1.0, 1.0);
    if (std::fabs(sine) < kEps) return cosine < 0 ? kPi : 0.0;
    return cosine < 0 ? kPi - std::asin(sine) : std::asin(sine);
}

// Yaw is the negated angle about Y from +z toward x, and pitch is the elevation above the XZ
// plane. Returns false when d.z is exactly zero, leaving yaw and pitch untouched.
bool directionAngles(Vector3 d, float& yaw, float& pitch) {
    if (d.z == 0) return false;
    yaw = -std::atan2(d.x, d.z);
    pitch = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z));
    return true;
}

// Components within 0.001 are snapped to zero first. For z = 0, pan takes the value -atan2(x, 0)
// would give: -π/2 for positive x and π/2 for negative x. Tilt uses the snapped y and z but the
// raw x.
void panTilt(Vector3 d, float& pan, float& tilt) {
    const float z = std::fabs(d.z) <= 0.001f ? 0.0f : d.z;
    const float y = std::fabs(d.y) <= 0.001f ? 0.0f : d.y;
    if (z == 0)
        pan = d.x > 0 ? -1.5707964f : (d.x < 0 ? 1.5707964f : 0.0f);
    else
        pan = -std::atan2(d.x, z);
    tilt = std::atan2(y, std::sqrt(d.x * d.x + z * z));
}

}  // namespace fontis::geometry
