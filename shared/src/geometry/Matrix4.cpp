// 4x4 matrix operations (column-major, post-multiplied as OpenGL does).
#include <cmath>
#include <cstring>

#include "Invert4.h"
#include "fontis_shared/Geometry.h"

namespace fontis::geometry {

Matrix4 Matrix4::fromDoubles(const double d[16]) {
    Matrix4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(d[i]);
    return r;
}

void Matrix4::toDoubles(double d[16]) const {
    for (int i = 0; i < 16; ++i) d[i] = m[i];
}

// Compares floats exactly, so matrices that differ only by rounding compare unequal, and a NaN
// entry never compares equal.
bool Matrix4::operator==(const Matrix4& o) const {
    for (int i = 0; i < 16; ++i)
        if (m[i] != o.m[i]) return false;
    return true;
}

// Sets this to this * b. Entries are stored column-major as m[4*col + row]. The temporary r is
// needed because at() keeps reading the old values while the product is built.
void Matrix4::multiply(const Matrix4& b) {
    float r[16];
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * b.at(k, c);
            r[4 * c + row] = s;
        }
    std::memcpy(m, r, sizeof r);
}

// Equals post-multiplying by a translation: column 3 gains x*column0 + y*column1 + z*column2. Zero
// components are skipped because they would add nothing.
void Matrix4::translate(float x, float y, float z) {
    for (int r = 0; r < 4; ++r) {
        if (x != 0) m[12 + r] += x * m[r];
        if (y != 0) m[12 + r] += y * m[4 + r];
        if (z != 0) m[12 + r] += z * m[8 + r];
    }
}

// Multiplies columns 0-2 by x, y and z, which equals post-multiplying by a diagonal scale matrix.
void Matrix4::scale(float x, float y, float z) {
    const float f[3] = {x, y, z};
    for (int c = 0; c < 3; ++c)
        if (f[c] != 0)
            for (int r = 0; r < 4; ++r) m[4 * c + r] *= f[c];
}

namespace {
// Columns a and b become c*a + s*b and -s*a + c*b.
void rotateColumns(Matrix4& mat, int a, int b, float degrees) {
    // Post-multiplies by a rotation about the axis not named by a or b. Example: at 90° c = 0 and
    // s = 1, so column a takes the old column b and column b takes the negated old column a.
    const double rad = degrees * kDegToRad;
    const float c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad));
    for (int r = 0; r < 4; ++r) {
        const float va = mat.m[4 * a + r], vb = mat.m[4 * b + r];
        mat.m[4 * a + r] = c * va + s * vb;
        mat.m[4 * b + r] = -s * va + c * vb;
    }
}
}  // namespace

void Matrix4::rotateX(float degrees) {
    if (degrees != 0) rotateColumns(*this, 1, 2, degrees);
}
void Matrix4::rotateY(float degrees) {
    if (degrees != 0) rotateColumns(*this, 2, 0, degrees);
}
void Matrix4::rotateZ(float degrees) {
    if (degrees != 0) rotateColumns(*this, 0, 1, degrees);
}
// Each call post-multiplies, so the result is M*Rx*Ry*Rz and a transformed point is turned about Z
// first, then Y, then X. eulerAngles decomposes this same order.
void Matrix4::rotate(Vector3 degrees) {
    rotateX(degrees.x);
    rotateY(degrees.y);
    rotateZ(degrees.z);
}

// Builds the rotation matrix about the normalized axis from c, s and t = 1 - c, then
// post-multiplies it like the single-axis rotations.
void Matrix4::rotateAxis(float degrees, Vector3 axis) {
    axis.normalize();
    const double rad = degrees * kDegToRad;
    const float c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad)), t = 1 - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    Matrix4 r;
    r.at(0, 0) = t * x * x + c, r.at(0, 1) = t * x * y - s * z, r.at(0, 2) = t * x * z + s * y;
    r.at(1, 0) = t * x * y + s * z, r.at(1, 1) = t * y * y + c, r.at(1, 2) = t * y * z - s * x;
    r.at(2, 0) = t * x * z - s * y, r.at(2, 1) = t * y * z + s * x, r.at(2, 2) = t * z * z + c;
    multiply(r);
}

// These are the squared scale factors of the upper 3×3; translation and the bottom row are
// ignored.
Vector3 Matrix4::columnLengthsSquared() const {
    auto sq = [this](int c) { return m[4 * c] * m[4 * c] + m[4 * c + 1] * m[4 * c + 1] + m[4 * c + 2] * m[4 * c + 2]; };
    return {sq(0), sq(1), sq(2)};
}

Vector3 Matrix4::columnLengths() const {
    const Vector3 s = columnLengthsSquared();
    return {std::sqrt(s.x), std::sqrt(s.y), std::sqrt(s.z)};
}

// Undoes rotate(): for Rx*Ry*Rz, row 0 is (cosY cosZ, -cosY sinZ, sinY). Dividing by the column
// lengths removes scale, and cy recovers |cosY|. Example: a pure rotateZ(30) gives m[8] = 0, so y
// = 0, and z = atan2(0.5, 0.866) = 30°. Near Y = ±90° cosY vanishes, so z is fixed at 0 and x is
// read from the remaining entries. Returns false with zero angles when a column is nearly zero.
bool Matrix4::eulerAngles(Vector3& degrees) const {
    degrees = {};
    const Vector3 sq = columnLengthsSquared();
    if (sq.x <= kEps || sq.y <= kEps || sq.z <= kEps) return false;
    const Vector3 len = columnLengths();
    const double cy = std::sqrt(m[4] * m[4] / sq.y + m[0] * m[0] / sq.x);
    double x, y, z;
    if (cy > 1.0 / 524288.0) {  // 2^-19
        x = std::atan2(-m[9], m[10]);
        y = std::atan2(m[8] / len.z, cy);
        z = std::atan2(-m[4] / len.y, m[0] / len.x);
    } else {
        x = std::atan2(m[1] / len.x, m[5] / len.y);
        y = std::atan2(m[8] / len.z, cy);
        z = 0;
    }
    degrees = {static_cast<float>(x * kRadToDeg), static_cast<float>(y * kRadToDeg), static_cast<float>(z * kRadToDeg)};
    return true;
}

// A given sinY is matched by two angles, Y and 180° - Y, chosen through the cosine sign passed to
// angleFromSine. X and Z are solved again for each one. Returns false if a column length is zero
// or cos Y is near zero for either solution; first may already be written when the second solution
// fails.
bool Matrix4::eulerPairs(Vector3& first, Vector3& second) const {
    const Vector3 len = columnLengths();
    if (len.x <= 0 || len.y <= 0 || len.z <= 0) return false;
    const double sinY = m[8] / len.z;
    const double ys[2] = {angleFromSine(sinY, 1.0), angleFromSine(sinY, -1.0)};
    Vector3* out[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        const double cy = std::cos(ys[i]);
        if (std::fabs(cy) < kEps) return false;
        const double x = angleFromSine(-m[9] / len.z / cy, m[10] / len.z / cy);
        const double z = angleFromSine(-m[4] / len.y / cy, m[0] / len.x / cy);
        *out[i] = {static_cast<float>(x * kRadToDeg), static_cast<float>(ys[i] * kRadToDeg),
                   static_cast<float>(z * kRadToDeg)};
    }
    return true;
}

// Cofactor expansion along row 0 of the upper 3×3; a negative value means the matrix mirrors.
float Matrix4::determinant3() const {
    return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
           m[8] * (m[1] * m[6] - m[5] * m[2]);
}

void Matrix4::transpose() {
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c) std::swap(m[4 * c + r], m[4 * r + c]);
}

// invert4 writes the inverse into m in place and returns the determinant; inversion counts as
// failed when that determinant's magnitude is below kEps.
bool Matrix4::invert() {
    const float det = invert4(m, m, kEps);
    return std::fabs(det) >= kEps;
}

// Sets this to this * inverse(b), inverting a copy so b is untouched; this is left unchanged when
// b cannot be inverted.
bool Matrix4::multiplyInverse(const Matrix4& b) {
    Matrix4 inv = b;
    if (!inv.invert()) return false;
    multiply(inv);
    return true;
}

// Uses the OpenGL perspective layout with a vertical field of view in degrees; m[11] = -1 copies
// -z of eye space into w. Example: fov 90 gives f = 1/tan(45°) = 1.
void Matrix4::perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    const float f = static_cast<float>(1.0 / std::tan(fovDegrees * 0.5 * kDegToRad));
    std::memset(m, 0, sizeof m);
    m[0] = f / aspect;
    m[5] = f;
    m[10] = (zNear + zFar) / (zNear - zFar);
    m[14] = 2 * zFar * zNear / (zNear - zFar);
    m[11] = -1;
}

// Maps the box l..r, b..t, -n..-f to the cube from -1 to 1; equal bounds on any axis divide by
// zero.
void Matrix4::ortho(float l, float r, float b, float t, float n, float f) {
    std::memset(m, 0, sizeof m);
    m[0] = 2 / (r - l);
    m[5] = 2 / (t - b);
    m[10] = -2 / (f - n);
    m[12] = -(r + l) / (r - l);
    m[13] = -(t + b) / (t - b);
    m[14] = -(f + n) / (f - n);
    m[15] = 1;
}

// Builds an off-centre perspective; m[8] and m[9] shift x and y in proportion to depth when l ≠ -r
// or b ≠ -t.
void Matrix4::frustum(float l, float r, float b, float t, float n, float f) {
    std::memset(m, 0, sizeof m);
    m[0] = 2 * n / (r - l);
    m[5] = 2 * n / (t - b);
    m[8] = (r + l) / (r - l);
    m[9] = (t + b) / (t - b);
    m[10] = -(f + n) / (f - n);
    m[11] = -1;
    m[14] = -2 * f * n / (f - n);
}

// Applies the upper 3×4 part only; there is no w divide, so this matches an affine matrix and not
// a projection.
Vector3 Matrix4::transformPoint(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

}  // namespace fontis::geometry
