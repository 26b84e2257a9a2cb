// Splines: coefficients, breaks, evaluation bounds, paths and knot paths.
#include <gtest/gtest.h>

#include <cmath>

#include "fontis_shared/Spline.h"

using namespace fontis::geometry;

TEST(Spline, TwoSamplesGiveAStraightSegmentInBothModes) {
    for (bool linear : {false, true}) {
        Spline s;
        s.setLinear(linear);
        s.append(0);
        s.append(1);
        EXPECT_DOUBLE_EQ(s.b(0), 1.0);
        EXPECT_DOUBLE_EQ(s.c(0), 0.0);
        EXPECT_DOUBLE_EQ(s.d(0), 0.0);
    }
}

TEST(Spline, InterpolatesAndIsSmoothAtTheJoints) {
    Spline s;
    for (double v : {0.0, 2.0, 1.0, 4.0, 3.0}) s.append(v);
    for (int i = 0; i + 1 < s.count(); ++i) {
        // A segment runs from t = 0 at its sample to t = 1 at the next, as value + b t + c t^2 + d
        // t^3.
        EXPECT_NEAR(s.evaluate(i, 0), s.value(i), 1e-12);
        EXPECT_NEAR(s.evaluate(i, 1), s.value(i + 1), 1e-12);
    }
    for (int i = 1; i + 1 < s.count(); ++i) {
        // The first derivative at t = 1 is b + 2c + 3d; the next segment's b must match it.
        const double left = s.b(i - 1) + 2 * s.c(i - 1) + 3 * s.d(i - 1);  // slope at the end of i-1
        const double leftCurve = 2 * s.c(i - 1) + 6 * s.d(i - 1);
        EXPECT_NEAR(left, s.b(i), 1e-12);
        EXPECT_NEAR(leftCurve, 2 * s.c(i), 1e-9);  // C2 as well
    }
    // Natural ends: no curvature at the first and last sample.
    EXPECT_NEAR(s.c(0), 0, 1e-12);
    const int last = s.count() - 2;
    // The second derivative at the end of the last segment, 2c + 6d, must vanish as well.
    EXPECT_NEAR(2 * s.c(last) + 6 * s.d(last), 0, 1e-9);
}

TEST(Spline, EvaluationOutsideTheSegmentsIsZero) {
    Spline s;
    for (double v : {5.0, 6.0, 7.0}) s.append(v);
    EXPECT_EQ(s.evaluate(-1, 0.5), 0.0);
    // There are count - 1 segments, so index count - 1 is already past the end and gives 0.
    EXPECT_EQ(s.evaluate(s.count() - 1, 0.5), 0.0);
    // Samples 5, 6, 7 lie on a straight line, so the middle of segment 1 is 6.5.
    EXPECT_NEAR(s.evaluate(1, 0.5), 6.5, 1e-12);
    Spline empty;
    EXPECT_EQ(empty.evaluate(0, 0), 0.0);
}

TEST(Spline, ABreakIsolatesThePieces) {
    Spline s;
    for (double v : {0.0, 1.0, 3.0, 2.0, 5.0, 4.0}) s.append(v);
    s.addBreak(3);
    // The break at sample 3 must keep segments 0 to 2 from feeling the change to sample 4.
    const double b0 = s.b(0), c1 = s.c(1), d2 = s.d(2);
    ASSERT_TRUE(s.set(4, 50));
    EXPECT_EQ(s.b(0), b0);
    EXPECT_EQ(s.c(1), c1);
    EXPECT_EQ(s.d(2), d2);
    Spline whole;
    for (double v : {0.0, 1.0, 3.0, 2.0, 50.0, 4.0}) whole.append(v);
    // Without the break the same change reaches back to segment 0.
    EXPECT_NE(whole.b(0), b0);
}

TEST(Spline, EditingValues) {
    Spline s;
    s.setAutoRecompute(false);
    s.append(1);
    s.append(3);
    EXPECT_FALSE(s.set(0, 9));  // the first sample is fixed
    // With 2 samples, index 2 is past the end.
    EXPECT_FALSE(s.set(2, 9));
    EXPECT_FALSE(s.insert(5, 1));
    EXPECT_FALSE(s.remove(-1));
    // With automatic recompute off, the coefficients are only built by this explicit solve.
    s.solve();
    s.setAutoRecompute(true);
    s.appendContinuing();
    // Continuing the line through 1 and 3 adds 5.
    EXPECT_DOUBLE_EQ(s.value(2), 5.0);
    s.prependContinuing();
    EXPECT_EQ(s.count(), 4);
    // Prepending continues the curve backwards, so the new first value lies below 1.
    EXPECT_LT(s.value(0), 1.0);
    s.setBlend(0.5);
    EXPECT_EQ(s.blend(), 0.5);
}

TEST(SplinePath, ParameterAddressesSegmentsOfTenUnits) {
    SplinePath path;
    path.append({0, 0, 0});
    path.append({10, 0, 0});
    path.append({20, 0, 0});
    EXPECT_EQ(path.at(0), (Vector3{0, 0, 0}));
    // Each segment spans 10 units of parameter whatever its length, so 5 addresses the middle of
    // the first segment.
    EXPECT_NEAR(path.at(5).x, 5.0f, 1e-4f);  // halfway along segment 0, not extrapolated
    EXPECT_NEAR(path.at(10).x, 10.0f, 1e-4f);
    EXPECT_NEAR(path.at(20).x, 20.0f, 1e-4f);  // the last sample
    EXPECT_NEAR(path.totalLength(), 20.0, 1e-3);
}

TEST(SplinePath, InverseAndArcLength) {
    SplinePath path;
    path.append({0, 0, 0});
    path.append({3, 4, 0});
    path.append({6, 8, 0});
    // A parameter below the first sample or past the total length is reported as -1.
    EXPECT_EQ(path.inverse(-0.5), -1.0);  // below the first sample
    EXPECT_EQ(path.inverse(1000), -1.0);
    // Both segments are 5 long, the 3-4-5 triangle, so arc length 5 maps to parameter 10, the
    // second sample.
    EXPECT_NEAR(path.inverse(5.0), 10.0, 1e-3);
    const Vector3 mid = path.atLength(2.5);
    EXPECT_NEAR(mid.x, 1.5f, 1e-2f);
    EXPECT_NEAR(mid.y, 2.0f, 1e-2f);
    EXPECT_EQ(path.indexOf({3, 4, 0}), 1);
    // indexOf matches the point exactly, so a change in z alone finds nothing.
    EXPECT_EQ(path.indexOf({3, 4, 1}), -1);
    // (5, 9, 0) is sqrt(2) from (6, 8, 0) but sqrt(29) from (3, 4, 0).
    EXPECT_EQ(path.nearestSample({5, 9, 0}), 2);
}

TEST(SplinePath, PointsCarryTheirData) {
    SplinePath path;
    int tag = 0;
    path.append({0, 0, 0}, &tag, 1.5);
    path.append({1, 0, 0});
    // set replaces the point, its data pointer and its value together.
    ASSERT_TRUE(path.set(0, {0, 1, 0}, &tag, 2.5));
    EXPECT_EQ(path.point(0), (Vector3{0, 1, 0}));
    EXPECT_EQ(path.userData(0), &tag);
    EXPECT_EQ(path.userValue(0), 2.5);
    ASSERT_TRUE(path.remove(0));
    EXPECT_EQ(path.count(), 1);
    EXPECT_FALSE(path.remove(3));
    path.clear();
    EXPECT_EQ(path.count(), 0);
}

TEST(SplinePath, ResampleAddsEvenlySpacedSamples) {
    SplinePath path;
    path.append({0, 0, 0});
    path.append({10, 0, 0});
    path.resample(2.5);
    // A length of 10 in steps of 2.5 gives samples at 0, 2.5, 5, 7.5 and 10.
    ASSERT_EQ(path.count(), 5);
    EXPECT_NEAR(path.point(2).x, 5.0f, 1e-3f);
    EXPECT_NEAR(path.totalLength(), 10.0, 1e-3);
}

TEST(KnotPath, LengthsPointsAndSafeStep) {
    KnotPath k;
    // Before any knot is added, the step is 0.01 and there is no current knot.
    EXPECT_EQ(k.step(), 0.01);
    EXPECT_EQ(k.current(), -1);
    k.add({0, 0, 0});
    k.add({10, 0, 0});
    k.add({10, 10, 0});
    k.solve();
    // The straight legs add up to 20; the curve through the corner is longer.
    EXPECT_GT(k.totalLength(), 20.0);  // the curve rounds the corner
    EXPECT_EQ(k.atLength(0), (Vector3{0, 0, 0}));
    const Vector3 end = k.atLength(1e9);
    // A length beyond the total gives the last knot.
    EXPECT_EQ(end, (Vector3{10, 10, 0}));
    const double step = k.safeStep(0.1);
    EXPECT_GT(step, 0);
    EXPECT_LT(step, k.totalLength());
    KnotPath straight;
    straight.add({0, 0, 0});
    straight.add({1, 0, 0});
    straight.add({2, 0, 0});
    straight.solve();
    // With collinear knots nothing limits the step, so it is the whole length.
    EXPECT_NEAR(straight.safeStep(0.1), straight.totalLength(), 1e-9);  // no corner
}
