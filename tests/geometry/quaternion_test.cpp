// Quaternions: matrix round trips and spherical interpolation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "fontis_shared/Geometry.h"

using namespace fontis::geometry;

namespace {
std::string g_printed;
int recordPrint(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    g_printed += buffer;
    return n;
}
}  // namespace

TEST(Quaternion, MatrixRoundTripsEveryBranch) {
    // Angles that make the trace and each diagonal element the largest.
    const Vector3 cases[] = {{10, 20, 30}, {170, 5, 5}, {5, 170, 5}, {5, 5, 170}, {0, 0, 0}};
    for (const Vector3& e : cases) {
        Matrix4 m;
        m.rotate(e);
        const Matrix4 back = Quaternion::fromMatrix(m).toMatrix();
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(back.m[i], m.m[i], 1e-5f) << e.x << " " << e.y << " " << e.z;
        const Vector3 angles = Quaternion::fromEuler(e).toEuler();
        Matrix4 again;
        again.rotate(angles);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(again.m[i], m.m[i], 1e-4f);
    }
}

TEST(Quaternion, SlerpHalfwayAndNearlyEqual) {
    const Quaternion a{0, 0, 0, 1};
    const double h = std::sqrt(0.5);
    const Quaternion b{0, 0, h, h};  // 90 degrees about z
    const Quaternion mid = slerp(a, b, 0.5);
    EXPECT_NEAR(mid.z, std::sin(kPi / 8), 1e-12);
    EXPECT_NEAR(mid.w, std::cos(kPi / 8), 1e-12);

    // A dot product of 0.99995 takes the linear blend.
    const double c = 0.99995, s = std::sqrt(1 - c * c);
    const Quaternion near{s, 0, 0, c};
    const Quaternion lin = slerp(a, near, 0.25);
    EXPECT_DOUBLE_EQ(lin.x, 0.25 * s);
    EXPECT_DOUBLE_EQ(lin.w, 0.75 + 0.25 * c);

    // The shorter way round: a negative dot product flips the second.
    const Quaternion flipped{0, 0, -h, -h};
    const Quaternion m2 = slerp(a, flipped, 0.5);
    EXPECT_NEAR(m2.z, mid.z, 1e-12);
    EXPECT_NEAR(m2.w, mid.w, 1e-12);
}

TEST(Quaternion, SlerpPrintsThroughTheHook) {
    g_printed.clear();
    setPrintHook(&recordPrint);
    slerp({0, 0, 0, 1}, {0, 0, 0, 1}, 0.5);
    setPrintHook(nullptr);
    slerp({0, 0, 0, 1}, {0, 0, 0, 1}, 0.5);  // no hook: nothing
    EXPECT_EQ(g_printed, "Q=0.000000 0.000000 0.000000  1.000000\n");
}
