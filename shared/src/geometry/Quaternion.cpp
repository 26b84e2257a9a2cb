// Quaternions: to and from rotation matrices and Euler angles, slerp.
#include <cmath>

#include "fontis_shared/Geometry.h"

namespace fontis::geometry {

namespace {
// This is an optional printf-style hook used by slerp; nullptr disables output.
PrintHook g_print = nullptr;
}

// Passing nullptr turns tracing back off.
void setPrintHook(PrintHook hook) { g_print = hook; }

// Derives the component with the largest magnitude first through a square root, then divides the
// others by it, so s never gets small. Example: the identity has trace 3, which exceeds each
// diagonal entry, so s = 2, w = 1 and x = y = z = 0. The upper 3×3 is read as a pure rotation;
// scale is not divided out.
Quaternion Quaternion::fromMatrix(const Matrix4& mat) {
    const double m00 = mat.at(0, 0), m11 = mat.at(1, 1), m22 = mat.at(2, 2);
    const double trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > m00 && trace > m11 && trace > m22) {
        const double s = std::sqrt(trace + 1.0);
        q.w = s * 0.5;
        const double k = 0.5 / s;
        q.x = (mat.at(2, 1) - mat.at(1, 2)) * k;
        q.y = (mat.at(0, 2) - mat.at(2, 0)) * k;
        q.z = (mat.at(1, 0) - mat.at(0, 1)) * k;
    } else if (m00 >= m11 && m00 >= m22) {
        const double s = std::sqrt(m00 - m11 - m22 + 1.0);
        q.x = s * 0.5;
        const double k = 0.5 / s;
        q.y = (mat.at(0, 1) + mat.at(1, 0)) * k;
        q.z = (mat.at(0, 2) + mat.at(2, 0)) * k;
        q.w = (mat.at(2, 1) - mat.at(1, 2)) * k;
    } else if (m11 >= m22) {
        const double s = std::sqrt(m11 - m00 - m22 + 1.0);
        q.y = s * 0.5;
        const double k = 0.5 / s;
        q.x = (mat.at(0, 1) + mat.at(1, 0)) * k;
        q.z = (mat.at(1, 2) + mat.at(2, 1)) * k;
        q.w = (mat.at(0, 2) - mat.at(2, 0)) * k;
    } else {
        const double s = std::sqrt(m22 - m00 - m11 + 1.0);
        q.z = s * 0.5;
        const double k = 0.5 / s;
        q.x = (mat.at(0, 2) + mat.at(2, 0)) * k;
        q.y = (mat.at(1, 2) + mat.at(2, 1)) * k;
        q.w = (mat.at(1, 0) - mat.at(0, 1)) * k;
    }
    return q;
}

// Writes only the upper 3×3 rotation for a unit quaternion; the other entries keep Matrix4's
// default values.
Matrix4 Quaternion::toMatrix() const {
    Matrix4 r;
    r.at(0, 0) = static_cast<float>(1 - 2 * (y * y + z * z));
    r.at(0, 1) = static_cast<float>(2 * (x * y - z * w));
    r.at(0, 2) = static_cast<float>(2 * (x * z + y * w));
    r.at(1, 0) = static_cast<float>(2 * (x * y + z * w));
    r.at(1, 1) = static_cast<float>(1 - 2 * (x * x + z * z));
    r.at(1, 2) = static_cast<float>(2 * (y * z - x * w));
    r.at(2, 0) = static_cast<float>(2 * (x * z - y * w));
    r.at(2, 1) = static_cast<float>(2 * (y * z + x * w));
    r.at(2, 2) = static_cast<float>(1 - 2 * (x * x + y * y));
    return r;
}

// Uses Matrix4::rotate, so the angles follow its X-then-Y-then-Z post-multiplication order.
Quaternion Quaternion::fromEuler(Vector3 degrees) {
    Matrix4 m;
    m.rotate(degrees);
    return fromMatrix(m);
}

// eulerAngles zeroes e before it can fail, so a degenerate matrix yields (0, 0, 0).
Vector3 Quaternion::toEuler() const {
    Vector3 e;
    toMatrix().eulerAngles(e);
    return e;
}

// d is the cosine of the angle between a and b. A negative d flips b through sign so the shorter
// arc is taken. spins adds whole multiples of π to the swept angle. Example: t = 0 gives ka = 1
// and kb = 0, which returns a. With spins = 0 and t = 1 the result is sign*b.
Quaternion slerp(const Quaternion& a, const Quaternion& b, double t, int spins) {
    double d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    const double sign = d < 0 ? -1.0 : 1.0;
    d = std::fabs(d);
    double ka, kb;
    // When a and b are nearly parallel, sin(theta) approaches zero. A linear blend is used
    // instead; it ignores spins and does not renormalize.
    if (1 - d > 1e-4) {
        const double theta = std::acos(d);
        const double phi = t * (spins * kPi + theta);
        ka = std::sin(theta - phi) / std::sin(theta);
        kb = sign * std::sin(phi) / std::sin(theta);
    } else {
        ka = 1 - t;
        kb = sign * t;
    }
    const Quaternion r{a.x * ka + b.x * kb, a.y * ka + b.y * kb, a.z * ka + b.z * kb, a.w * ka + b.w * kb};
    if (g_print != nullptr) g_print("Q=%f %f %f  %f\n", r.x, r.y, r.z, r.w);
    return r;
}

}  // namespace fontis::geometry
