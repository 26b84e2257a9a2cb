// The host's one 4x4 matrix unit: column-major (m[column * 4 + row]), in
// double precision, on GLM. Container world matrices and the camera and
// projection math use it.
#pragma once

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace kestra::host::matrix4 {

using Mat4 = glm::dmat4;
using Vec3 = glm::dvec3;

Mat4 identity();
Mat4 from(const float* m16);
Mat4 from(const double* m16);
void to(const Mat4& m, float* out16);
void to(const Mat4& m, double* out16);
std::array<float, 16> to_floats(const Mat4& m);

Mat4 multiply(const Mat4& a, const Mat4& b);  // a x b
// False (out untouched) when m has no inverse or is not finite.
bool invert(const Mat4& m, Mat4& out);
// A right-handed view matrix looking from eye at centre.
Mat4 look_at(const Vec3& eye, const Vec3& centre, const Vec3& up);

Mat4 translate(double x, double y, double z);
Mat4 scale(double x, double y, double z);
// About one axis (0 x, 1 y, 2 z), in degrees.
Mat4 rotate(int axis, double degrees);

// The point through m with the perspective divide (a w of 0 counts as 1).
Vec3 transform_point(const Mat4& m, const Vec3& v);
// The homogeneous point through m, no divide.
glm::dvec4 transform(const Mat4& m, const glm::dvec4& v);

}  // namespace kestra::host::matrix4
