// The 4x4 matrix unit on GLM.
#include "kestra/matrix4.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

namespace kestra::host::matrix4 {

// Mat4 holds doubles (value_ptr yields const double*); the identity has 1.0 on its diagonal and 0
// elsewhere.
Mat4 identity() { return Mat4(1.0); }

// Float input is widened to double; both overloads read 16 values in GLM's column-major order.
Mat4 from(const float* m16) { return Mat4(glm::make_mat4(m16)); }
Mat4 from(const double* m16) { return glm::make_mat4(m16); }

// Writes the 16 values in column-major order, narrowing each one to float.
void to(const Mat4& m, float* out16) {
    const double* p = glm::value_ptr(m);
    for (int i = 0; i < 16; ++i) out16[i] = float(p[i]);
}

void to(const Mat4& m, double* out16) {
    const double* p = glm::value_ptr(m);
    for (int i = 0; i < 16; ++i) out16[i] = p[i];
}

std::array<float, 16> to_floats(const Mat4& m) {
    std::array<float, 16> out;
    to(m, out.data());
    return out;
}

Mat4 multiply(const Mat4& a, const Mat4& b) { return a * b; }

// Refuses a zero or non-finite determinant and then leaves `out` unchanged, so callers must check
// the result before using `out`.
bool invert(const Mat4& m, Mat4& out) {
    double det = glm::determinant(m);
    if (det == 0 || !std::isfinite(det)) return false;
    out = glm::inverse(m);
    return true;
}

// Builds a right-handed view matrix.
Mat4 look_at(const Vec3& eye, const Vec3& centre, const Vec3& up) { return glm::lookAtRH(eye, centre, up); }

Mat4 translate(double x, double y, double z) { return glm::translate(identity(), Vec3(x, y, z)); }

Mat4 scale(double x, double y, double z) { return glm::scale(identity(), Vec3(x, y, z)); }

// Axis 0, 1 or 2 picks x, y or z as the unit axis; degrees are converted to radians for GLM.
Mat4 rotate(int axis, double degrees) {
    Vec3 about(axis == 0, axis == 1, axis == 2);
    return glm::rotate(identity(), glm::radians(degrees), about);
}

// Divides by w for a projective point; a w of 0 is treated as 1, so the point comes back
// undivided. Example: r = (2, 4, 6, 2) gives (1, 2, 3).
Vec3 transform_point(const Mat4& m, const Vec3& v) {
    glm::dvec4 r = m * glm::dvec4(v, 1.0);
    double w = r.w == 0 ? 1.0 : r.w;
    return Vec3(r.x / w, r.y / w, r.z / w);
}

// Returns the full homogeneous result with no divide by w.
glm::dvec4 transform(const Mat4& m, const glm::dvec4& v) { return m * v; }

}  // namespace kestra::host::matrix4
