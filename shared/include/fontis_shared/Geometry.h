#pragma once
// Vectors, 4x4 matrices, quaternions, projection and picking for the
// interaction plug-ins. Matrices are column-major as the host's: element
// (row r, column c) at index 4c + r, translation in 12, 13, 14. Points are
// transformed the OpenGL way (q = M * p, clip = P * q). Angles of the matrix
// operations are in degrees. The library keeps no state but the print hook.

#include <cstdint>
#include <vector>

namespace fontis::geometry {

inline constexpr float kEps = 1.1920929e-07f;  // 2^-23
inline constexpr double kDegToRad = 0.017453292519943295;
inline constexpr float kRadToDeg = 57.29578f;
inline constexpr double kPi = 3.141592653589793;

struct Vector2 {
    float x = 0, y = 0;
    void set(float nx, float ny) { x = nx, y = ny; }
    void zero() { x = y = 0; }
    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator*(float f) const { return {x * f, y * f}; }
    Vector2 operator/(float f) const { return {x / f, y / f}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    Vector2& operator*=(float f) { return *this = *this * f; }
    Vector2& operator/=(float f) { return *this = *this / f; }
    bool operator==(const Vector2&) const = default;
    float dot(Vector2 o) const { return x * o.x + y * o.y; }
    float length() const;
    // Only when the length is above 0.
    void normalize();
    // acos of the normalised dot product, the cosine clamped to [-1, 1].
    float angle(Vector2 o) const;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    void set(float nx, float ny, float nz) { x = nx, y = ny, z = nz; }
    void negate() { x = -x, y = -y, z = -z; }
    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator*(float f) const { return {x * f, y * f, z * f}; }
    Vector3 operator/(float f) const { return {x / f, y / f, z / f}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float f) { return *this = *this * f; }
    Vector3& operator/=(float f) { return *this = *this / f; }
    bool operator==(const Vector3&) const = default;
    float dot(Vector3 o) const { return x * o.x + y * o.y + z * o.z; }
    float lengthSquared() const { return dot(*this); }
    float length() const;
    void normalize();
    float angle(Vector3 o) const;
};

// ---- 2D geometry ----
// Intersection of the line through a0, a1 with the line through b0, b1;
// false when the determinant is exactly 0.
bool intersectLines2(Vector2 a0, Vector2 a1, Vector2 b0, Vector2 b1, Vector2& hit);
// Squared distance of p from the line through a along dir.
float distanceSquaredToLine2(Vector2 p, Vector2 a, Vector2 dir);
Vector2 nearestPointOnLine2(Vector2 p, Vector2 a, Vector2 dir);
// Index of the vertex with the smallest y, then smallest x; -1 when empty.
int lowestVertex(const std::vector<Vector2>& polygon);
// Crossing-number test.
bool pointInPolygon(Vector2 p, const std::vector<Vector2>& polygon);

// ---- 3D geometry ----
Vector3 cross(Vector3 a, Vector3 b);
Vector3 triangleNormal(Vector3 a, Vector3 b, Vector3 c);
Vector3 centroid(Vector3 a, Vector3 b, Vector3 c);
// Four times the triangle's area from its side lengths.
float fourTimesArea(Vector3 a, Vector3 b, Vector3 c);
float tripleProduct(Vector3 a, Vector3 b, Vector3 c);
// n . (p - q) for the plane through q with normal n, and its absolute value.
float signedDistanceToPlane(Vector3 p, Vector3 q, Vector3 n);
float distanceToPlane(Vector3 p, Vector3 q, Vector3 n);
// The line p + t*d against the plane through q with normal n. A line parallel
// to the plane (n . d exactly 0) has no hit.
bool intersectLinePlane(Vector3 p, Vector3 d, Vector3 q, Vector3 n, Vector3& hit);
float distanceSquaredToLine(Vector3 p, Vector3 a, Vector3 b);
// Closest points of the lines a0 + s*da and b0 + t*db; false when parallel.
bool closestPoints(Vector3 a0, Vector3 da, Vector3 b0, Vector3 db, Vector3& onA, Vector3& onB);
Vector3 projectOntoLine(Vector3 p, Vector3 a, Vector3 dir);

// Angle from a sine and the sign of its cosine (see Matrix4::eulerPairs).
double angleFromSine(double sine, double cosine);
// Yaw = -atan2(x, z), pitch = atan2(y, sqrt(x^2 + z^2)) in radians; false for z 0.
bool directionAngles(Vector3 d, float& yaw, float& pitch);
// Pan and tilt: |z| and |y| up to 0.001 count as 0; along x the pan is +-pi/2.
void panTilt(Vector3 d, float& pan, float& tilt);

struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    void identity() { *this = Matrix4{}; }
    static Matrix4 fromDoubles(const double d[16]);
    void toDoubles(double d[16]) const;
    bool operator==(const Matrix4& o) const;
    bool operator!=(const Matrix4& o) const { return !(*this == o); }
    float& at(int row, int col) { return m[4 * col + row]; }
    float at(int row, int col) const { return m[4 * col + row]; }

    void multiply(const Matrix4& b);  // this := this x b
    void translate(float x, float y, float z);
    void translate(Vector3 v) { translate(v.x, v.y, v.z); }
    // A factor of exactly 0 leaves its column unchanged.
    void scale(float x, float y, float z);
    void scale(Vector3 v) { scale(v.x, v.y, v.z); }
    // Post-multiplied right-handed rotations as glRotate; 0 does nothing.
    void rotateX(float degrees);
    void rotateY(float degrees);
    void rotateZ(float degrees);
    void rotate(Vector3 degrees);  // X, then Y, then Z
    void rotateAxis(float degrees, Vector3 axis);

    // (x, y, z) in degrees of a matrix with orthogonal columns; false (and
    // zero angles) when a column's squared length is at most kEps.
    bool eulerAngles(Vector3& degrees) const;
    // Both solutions (radians) for the rotation order X-Y-Z; false when the
    // cosine of the middle angle lies within +-kEps.
    bool eulerPairs(Vector3& first, Vector3& second) const;

    Vector3 columnLengths() const;
    Vector3 columnLengthsSquared() const;
    Vector3 translation() const { return {m[12], m[13], m[14]}; }
    float determinant3() const;
    void transpose();
    // Fails, leaving this unchanged, when |det| < kEps.
    bool invert();
    bool multiplyInverse(const Matrix4& b);  // this := this x inverse(b)

    void perspective(float fovDegrees, float aspect, float zNear, float zFar);
    void ortho(float l, float r, float b, float t, float n, float f);
    void frustum(float l, float r, float b, float t, float n, float f);

    Vector3 transformPoint(Vector3 p) const;  // with the translation
};

struct Quaternion {
    double x = 0, y = 0, z = 0, w = 1;
    static Quaternion fromMatrix(const Matrix4& m);
    Matrix4 toMatrix() const;
    static Quaternion fromEuler(Vector3 degrees);
    Vector3 toEuler() const;
};

// Spherical interpolation with extra spins; linear when the quaternions are
// within 1e-4 of each other. Prints the result through the print hook.
Quaternion slerp(const Quaternion& a, const Quaternion& b, double t, int spins = 0);

// Where the library's debug print goes (the host's printf in a plug-in);
// nothing is printed without a hook.
using PrintHook = int (*)(const char* format, ...);
void setPrintHook(PrintHook hook);

// ---- general linear algebra ----
// Solves a (n x n, row-major) x = b by elimination with row pivoting; false
// when singular. a and b are consumed.
bool solveLinear(std::vector<double>& a, std::vector<double>& b, int n, std::vector<double>& x);
// The affine matrix mapping from[i] to to[i]; false when the points are degenerate.
bool affineFromPairs(const Vector3 from[4], const Vector3 to[4], Matrix4& out);

// ---- projection and picking ----
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
};
// The manual projection; false when w <= 0. Window y counts from the bottom.
bool projectManual(Vector3 p, const Matrix4& model, const Matrix4& proj, const Viewport& vp, Vector3& win);
// GLU-compatible project and unproject in doubles.
bool gluStyleProject(double ox, double oy, double oz, const double model[16], const double proj[16], const int view[4],
                     double& wx, double& wy, double& wz);
bool gluStyleUnProject(double wx, double wy, double wz, const double model[16], const double proj[16],
                       const int view[4], double& ox, double& oy, double& oz);
// Through the host's projection functions (plug-ins only); the point is
// replaced only when the call succeeds.
bool project(Vector3& p, const Matrix4& model, const Matrix4& proj, const Viewport& vp);
bool unproject(Vector3& p, const Matrix4& model, const Matrix4& proj, const Viewport& vp);
// The window point `mouse` lifted onto the plane through the three points:
// the depth there is interpolated from their projected depths, then
// unprojected. False when the projected triangle is degenerate (determinant
// below kEps) or the depth lies beyond the far plane.
bool planePick(Vector2 mouse, const Vector3 plane[3], const Matrix4& model, const Matrix4& proj, const Viewport& vp,
               Vector3& hit);

}  // namespace fontis::geometry
