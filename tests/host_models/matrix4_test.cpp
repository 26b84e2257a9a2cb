// The host's 4x4 matrix unit: products, inverses, look-at and the point
// transform that world matrices and the camera math stand on.
#include <gtest/gtest.h>

#include <cmath>

#include "kestra/matrix4.h"

namespace {

using namespace kestra::host::matrix4;

// Compares each component within 1e-9.
void expect_near(const Vec3& got, const Vec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
    EXPECT_NEAR(got.z, want.z, 1e-9);
}

TEST(Matrix4, BuildingBlocksAndProducts) {
    struct Case {
        const char* what;
        Mat4 m;
        Vec3 in, out;
    };
    // Each case applies one matrix to one point. In multiply, the right factor acts first. For
    // (1,1,1), translate × scale gives (2,2,2) and then (3,2,2). scale × translate gives (2,1,1)
    // and then (4,2,2).
    const Case cases[] = {
        {"translate", translate(1, 2, 3), {1, 1, 1}, {2, 3, 4}},
        {"scale", scale(2, 3, 4), {1, 1, 1}, {2, 3, 4}},
        {"rotate x 90", rotate(0, 90), {0, 1, 0}, {0, 0, 1}},
        {"rotate y 90", rotate(1, 90), {0, 0, 1}, {1, 0, 0}},
        {"rotate z 90", rotate(2, 90), {1, 0, 0}, {0, 1, 0}},
        // The right factor acts first: scale, then move.
        {"translate x scale", multiply(translate(1, 0, 0), scale(2, 2, 2)), {1, 1, 1}, {3, 2, 2}},
        {"scale x translate", multiply(scale(2, 2, 2), translate(1, 0, 0)), {1, 1, 1}, {4, 2, 2}},
        {"look at from +z", look_at({0, 0, 10}, {0, 0, 0}, {0, 1, 0}), {0, 0, 0}, {0, 0, -10}},
        {"look at from +x", look_at({5, 0, 0}, {0, 0, 0}, {0, 1, 0}), {0, 0, 0}, {0, 0, -5}},
        {"look at keeps up", look_at({0, 0, 10}, {0, 0, 0}, {0, 1, 0}), {0, 1, 0}, {0, 1, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_near(transform_point(c.m, c.in), c.out);
    }
}

TEST(Matrix4, InverseUndoesAndSingularMatricesAreRefused) {
    // A mix of translation, rotation and non-uniform scale, so that a mistake in any part of the
    // inverse would show.
    Mat4 m = multiply(multiply(translate(1, 2, 3), rotate(2, 30)), scale(2, 0.5, 4));
    Mat4 inv;
    ASSERT_TRUE(invert(m, inv));
    expect_near(transform_point(inv, transform_point(m, {0.25, -7, 3})), {0.25, -7, 3});
    Mat4 product = multiply(m, inv);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(product[c][r], c == r ? 1.0 : 0.0, 1e-12);

    // kept is preset to a known matrix so that the last check can prove a refused inversion leaves
    // the output unchanged.
    Mat4 kept = translate(9, 9, 9);
    EXPECT_FALSE(invert(scale(1, 0, 1), kept));
    // A NaN entry is refused just like a zero determinant.
    EXPECT_FALSE(invert(translate(NAN, 0, 0) * scale(1, 1, 1), kept));
    expect_near(transform_point(kept, {0, 0, 0}), {9, 9, 9});  // untouched
}

TEST(Matrix4, ArraysAreColumnMajor) {
    float f[16];
    to(translate(1, 2, 3), f);
    // Column-major order puts the translation in elements 12 to 14.
    EXPECT_EQ(f[12], 1.f);
    EXPECT_EQ(f[13], 2.f);
    EXPECT_EQ(f[14], 3.f);
    double d[16];
    to(from(f), d);
    EXPECT_EQ(d[14], 3.0);
    // Converting float to Mat4 to double and back gives the same floats.
    EXPECT_EQ(to_floats(from(d)), to_floats(translate(1, 2, 3)));
    // A point with w = 0 after the transform is taken as w = 1.
    Mat4 flat = identity();
    // Zeroing [3][3] makes the transformed w equal to 0 for this point, so the result shows the w
    // = 1 fallback.
    flat[3][3] = 0;
    expect_near(transform_point(flat, {1, 2, 3}), {1, 2, 3});
}

}  // namespace
