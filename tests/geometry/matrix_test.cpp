// Matrix operations: the edge cases, Euler round trips, inverse, projections,
// the linear solver and the affine matrix from four point pairs.
#include <gtest/gtest.h>

#include <cstring>

#include "fontis_shared/Geometry.h"

using namespace fontis::geometry;

namespace {
void expectNear(const Matrix4& a, const Matrix4& b, float tol = 1e-5f) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], tol) << "element " << i;
}
}  // namespace

// The expected matrix differs from a default Matrix4 only at m[5], so a zero factor leaves element
// 0 as it was instead of zeroing it, while the y factor of 2 lands on element 5.
TEST(Matrix4, ScaleByZeroLeavesTheColumn) {
    Matrix4 m;
    m.scale(0, 2, 1);
    Matrix4 expected;
    expected.m[5] = 2;
    EXPECT_EQ(m, expected);
}

TEST(Matrix4, RotateByZeroIsBitIdentical) {
    Matrix4 m;
    m.rotateAxis(33, {1, 2, 3});
    m.translate(1, 2, 3);
    const Matrix4 before = m;
    m.rotateX(0);
    m.rotateY(0);
    m.rotateZ(0);
    // memcmp compares bytes, so a zero angle must not even turn a 0 into -0 or round any element.
    EXPECT_EQ(std::memcmp(before.m, m.m, sizeof m.m), 0);
}

TEST(Matrix4, TranslateMovesThePoint) {
    Matrix4 m;
    m.translate(1, 2, 3);
    m.scale(2, 2, 2);
    // The scale acts on the point before the translation: (1,1,1) scaled by 2 is (2,2,2), then
    // moved by (1,2,3) gives (3,4,5).
    EXPECT_EQ(m.transformPoint({1, 1, 1}), (Vector3{3, 4, 5}));
    // The later scale leaves the translation part untouched.
    EXPECT_EQ(m.translation(), (Vector3{1, 2, 3}));
}

TEST(Matrix4, RotationsMatchTheAxisForm) {
    struct Case {
        void (Matrix4::*rotate)(float);
        Vector3 axis;
    };
    // Each axis rotation is checked against rotateAxis on its unit axis through a member function
    // pointer.
    const Case cases[] = {
        {&Matrix4::rotateX, {1, 0, 0}}, {&Matrix4::rotateY, {0, 1, 0}}, {&Matrix4::rotateZ, {0, 0, 1}}};
    for (const Case& c : cases) {
        Matrix4 a, b;
        (a.*c.rotate)(30);
        b.rotateAxis(30, c.axis * 5);  // the axis is normalised
        expectNear(a, b);
    }
    Matrix4 z;
    z.rotateZ(90);
    // Angles are in degrees and positive turns are anticlockwise: 90 about z carries the x axis
    // onto y.
    const Vector3 p = z.transformPoint({1, 0, 0});
    EXPECT_NEAR(p.x, 0, 1e-6f);
    EXPECT_NEAR(p.y, 1, 1e-6f);
}

TEST(Matrix4, EulerRoundTrips) {
    const Vector3 cases[] = {{10, 20, 30}, {-45, 60, 170}, {0, 0, 0}, {89, -30, -120}};
    for (const Vector3& angles : cases) {
        Matrix4 m;
        m.scale(2, 3, 4);  // the scale does not disturb the angles
        Matrix4 r;
        // Angles past 90, such as 170 and -120, are included, so eulerAngles must come back in the
        // same range as the input.
        r.rotate(angles);
        r.scale(2, 3, 4);
        Vector3 out;
        ASSERT_TRUE(r.eulerAngles(out));
        EXPECT_NEAR(out.x, angles.x, 1e-3f);
        EXPECT_NEAR(out.y, angles.y, 1e-3f);
        EXPECT_NEAR(out.z, angles.z, 1e-3f);

        Vector3 first, second;
        // Both solutions from eulerPairs must rebuild the same scaled matrix, even if they differ
        // from the input angles.
        ASSERT_TRUE(r.eulerPairs(first, second));
        for (const Vector3& sol : {first, second}) {
            Matrix4 back;
            back.rotate(sol);
            back.scale(2, 3, 4);
            expectNear(back, r, 1e-4f);
        }
    }
}

TEST(Matrix4, EulerOfADegenerateMatrixIsZero) {
    Matrix4 m;
    m.rotateX(40);
    // With elements 0 to 2 zeroed there is no first axis to read the angles from; eulerAngles
    // reports failure and zeroes its output.
    m.m[0] = m.m[1] = m.m[2] = 0;
    Vector3 out{1, 2, 3};
    EXPECT_FALSE(m.eulerAngles(out));
    EXPECT_EQ(out, (Vector3{0, 0, 0}));
    // At 90 degrees of pitch there is one solution family only.
    Matrix4 gimbal;
    gimbal.rotate({0, 90, 0});
    Vector3 a, b;
    EXPECT_FALSE(gimbal.eulerPairs(a, b));
    EXPECT_TRUE(gimbal.eulerAngles(out));
    EXPECT_NEAR(out.y, 90, 1e-3f);
}

TEST(Matrix4, InverseAndItsFailure) {
    Matrix4 m;
    m.translate(1, -2, 3);
    m.rotateAxis(40, {1, 1, 0});
    m.scale(2, 0.5f, 3);
    Matrix4 inv = m;
    // invert works in place, so it runs on a copy and m stays for the product check.
    ASSERT_TRUE(inv.invert());
    Matrix4 product = m;
    product.multiply(inv);
    expectNear(product, Matrix4{});
    Matrix4 viaInverse = m;
    // multiplyInverse(m) on m itself must also give the identity in one call.
    ASSERT_TRUE(viaInverse.multiplyInverse(m));
    expectNear(viaInverse, Matrix4{});

    Matrix4 tiny;
    tiny.m[0] = 1e-4f, tiny.m[5] = 1e-4f, tiny.m[10] = 1.0f;  // det 1e-8
    const Matrix4 before = tiny;
    // The 3x3 determinant here is 1e-4 * 1e-4 * 1 = 1e-8, small enough to be refused; the matrix
    // must be left exactly as it was.
    EXPECT_FALSE(tiny.invert());
    EXPECT_EQ(tiny, before);
}

TEST(Matrix4, TransposeAndDeterminant) {
    Matrix4 m;
    m.scale(2, 3, 4);
    // determinant3 of a pure scale is the product 2 * 3 * 4.
    EXPECT_FLOAT_EQ(m.determinant3(), 24.0f);
    EXPECT_EQ(m.columnLengths(), (Vector3{2, 3, 4}));
    m.m[4] = 7;
    // Transposing swaps elements 4 and 1, so the 7 moves to index 1 and index 4 takes the old 0.
    m.transpose();
    EXPECT_EQ(m.m[1], 7.0f);
    EXPECT_EQ(m.m[4], 0.0f);
}

TEST(LinearAlgebra, SolverAndSingularity) {
    // a is row-major: 0*1 + 2*2 + 1*3 = 7, 1 + 2 + 3 = 6, 2*1 + 1*2 = 4; the zero in the first
    // pivot place forces a row swap.
    std::vector<double> a{0, 2, 1, 1, 1, 1, 2, 1, 0}, b{7, 6, 4}, x;  // needs a pivot
    ASSERT_TRUE(solveLinear(a, b, 3, x));
    EXPECT_NEAR(x[0], 1, 1e-12);
    EXPECT_NEAR(x[1], 2, 1e-12);
    EXPECT_NEAR(x[2], 3, 1e-12);
    std::vector<double> s{1, 2, 2, 4}, sb{1, 2};
    // The second row is twice the first, so the system is singular.
    EXPECT_FALSE(solveLinear(s, sb, 2, x));
    std::vector<double> wrong{1}, wb{1, 2};
    // A coefficient vector of 1 element for n = 2 must be refused by its size.
    EXPECT_FALSE(solveLinear(wrong, wb, 2, x));
}

TEST(LinearAlgebra, AffineFromFourPairs) {
    Matrix4 truth;
    truth.translate(5, -1, 2);
    truth.rotateAxis(25, {0, 1, 1});
    truth.scale(2, 1, 0.5f);
    const Vector3 from[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vector3 to[4];
    // The origin and the three unit points give four pairs, enough to fix the twelve affine
    // unknowns.
    for (int i = 0; i < 4; ++i) to[i] = truth.transformPoint(from[i]);
    Matrix4 found;
    ASSERT_TRUE(affineFromPairs(from, to, found));
    expectNear(found, truth, 1e-5f);
    const Vector3 flat[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};  // coplanar
    // Four coplanar source points leave the system singular.
    EXPECT_FALSE(affineFromPairs(flat, to, found));
}
