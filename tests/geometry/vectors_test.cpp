// Vector helpers and 2D/3D geometry.
#include <gtest/gtest.h>

#include <cmath>

#include "fontis_shared/Geometry.h"

using namespace fontis::geometry;

TEST(Vectors, NormaliseLeavesZeroAlone) {
    Vector3 z{};
    // A zero vector has no direction; normalising leaves it zero instead of dividing by zero.
    z.normalize();
    EXPECT_EQ(z, (Vector3{0, 0, 0}));
    Vector3 v{3, 0, 4};
    v.normalize();
    EXPECT_FLOAT_EQ(v.length(), 1.0f);
    Vector2 w{0, 0};
    w.normalize();
    EXPECT_EQ(w, (Vector2{0, 0}));
}

TEST(Vectors, AngleClampsTheCosine) {
    struct Case {
        Vector3 a, b;
        float angle;
    };
    const Case cases[] = {
        {{1, 0, 0}, {1, 0, 0}, 0.0f},
        {{1, 0, 0}, {0, 2, 0}, 1.5707964f},
        {{1, 0, 0}, {-5, 0, 0}, 3.1415927f},
        {{1e-3f, 1e-3f, 0}, {1e-3f, 1e-3f, 0}, 0.0f},  // rounding above 1 is clamped
    };
    for (const Case& c : cases) EXPECT_NEAR(c.a.angle(c.b), c.angle, 1e-3f);
}

TEST(Geometry2D, LinesPolygonsAndDistances) {
    Vector2 hit;
    // The diagonals of the square from (0, 0) to (2, 2) cross at its centre.
    ASSERT_TRUE(intersectLines2({0, 0}, {2, 2}, {0, 2}, {2, 0}, hit));
    EXPECT_EQ(hit, (Vector2{1, 1}));
    EXPECT_FALSE(intersectLines2({0, 0}, {1, 1}, {0, 1}, {1, 2}, hit));  // parallel

    EXPECT_FLOAT_EQ(distanceSquaredToLine2({0, 3}, {0, 0}, {5, 0}), 9.0f);
    // When both line points coincide, the distance falls back to the squared distance to that
    // point: 3^2 + 4^2 = 25.
    EXPECT_FLOAT_EQ(distanceSquaredToLine2({3, 4}, {0, 0}, {0, 0}), 25.0f);  // no direction
    EXPECT_EQ(nearestPointOnLine2({2, 7}, {0, 0}, {1, 0}), (Vector2{2, 0}));

    const std::vector<Vector2> square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    EXPECT_TRUE(pointInPolygon({2, 2}, square));
    EXPECT_FALSE(pointInPolygon({5, 2}, square));
    EXPECT_FALSE(pointInPolygon({1, 1}, {}));
    // Two vertices share the lowest y of 0; the one with the smaller x, index 2, wins.
    EXPECT_EQ(lowestVertex({{3, 1}, {1, 0}, {0, 0}, {2, 5}}), 2);
    EXPECT_EQ(lowestVertex({}), -1);
}

TEST(Geometry3D, TrianglesAndPlanes) {
    EXPECT_EQ(cross({1, 0, 0}, {0, 1, 0}), (Vector3{0, 0, 1}));
    EXPECT_EQ(triangleNormal({0, 0, 0}, {2, 0, 0}, {0, 2, 0}), (Vector3{0, 0, 1}));
    EXPECT_EQ(centroid({0, 0, 0}, {3, 0, 0}, {0, 3, 0}), (Vector3{1, 1, 0}));
    // Right triangle with legs 3 and 4: area 6.
    EXPECT_NEAR(fourTimesArea({0, 0, 0}, {3, 0, 0}, {0, 4, 0}), 24.0f, 1e-3f);
    EXPECT_FLOAT_EQ(tripleProduct({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), 1.0f);
    // The point lies 3 units on the side opposite the normal, so the signed distance is negative
    // and the unsigned one is 3.
    EXPECT_FLOAT_EQ(signedDistanceToPlane({0, 0, -2}, {0, 0, 1}, {0, 0, 1}), -3.0f);
    EXPECT_FLOAT_EQ(distanceToPlane({0, 0, -2}, {0, 0, 1}, {0, 0, 1}), 3.0f);
    EXPECT_FLOAT_EQ(distanceSquaredToLine({0, 2, 0}, {0, 0, 0}, {1, 0, 0}), 4.0f);
    // The projection is not clamped to the segment: x = 3 lies beyond the second point at x = 2.
    EXPECT_EQ(projectOntoLine({3, 5, 0}, {0, 0, 0}, {2, 0, 0}), (Vector3{3, 0, 0}));
}

TEST(Geometry3D, LinePlaneIntersection) {
    Vector3 hit{9, 9, 9};
    // The line from (1, 2, 5) pointing down z meets the plane z = 1 at (1, 2, 1).
    ASSERT_TRUE(intersectLinePlane({1, 2, 5}, {0, 0, -1}, {0, 0, 1}, {0, 0, 1}, hit));
    EXPECT_EQ(hit, (Vector3{1, 2, 1}));
    // A line parallel to the plane has no hit, and the output stays as it was.
    hit = {9, 9, 9};
    EXPECT_FALSE(intersectLinePlane({1, 2, 5}, {1, 0, 0}, {0, 0, 1}, {0, 0, 1}, hit));
    EXPECT_EQ(hit, (Vector3{9, 9, 9}));
}

TEST(Geometry3D, ClosestPointsOfTwoLines) {
    Vector3 a, b;
    // The x axis and the line through (0, 1, 1) along z come closest at the origin and at (0, 1,
    // 0).
    ASSERT_TRUE(closestPoints({0, 0, 0}, {1, 0, 0}, {0, 1, 1}, {0, 0, 1}, a, b));
    EXPECT_EQ(a, (Vector3{0, 0, 0}));
    EXPECT_EQ(b, (Vector3{0, 1, 0}));
    // Both lines run along x, so there is no single closest pair.
    EXPECT_FALSE(closestPoints({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, a, b));
}

TEST(Angles, FromSineAndCosineSign) {
    struct Case {
        double sine, cosine, angle;
    };
    const Case cases[] = {
        {1e-8, -1, kPi},   {1e-8, 1, 0},        {0.5, 1, std::asin(0.5)}, {0.5, -1, kPi - std::asin(0.5)},
        {2.0, 1, kPi / 2}, {-2.0, 1, -kPi / 2},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(angleFromSine(c.sine, c.cosine), c.angle, 1e-9) << c.sine << " " << c.cosine;
}

TEST(Angles, DirectionAndPanTilt) {
    float yaw = 0, pitch = 0;
    // A direction along x alone yields no angles and is refused.
    EXPECT_FALSE(directionAngles({1, 0, 0}, yaw, pitch));
    ASSERT_TRUE(directionAngles({0, 1, 1}, yaw, pitch));
    // (0, 1, 1) rises at 45 degrees, so the pitch is pi / 4.
    EXPECT_NEAR(pitch, 0.7853982f, 1e-6f);
    panTilt({1, 0.0005f, 0.0005f}, yaw, pitch);
    EXPECT_FLOAT_EQ(yaw, -1.5707964f);
    // A vector almost along x turns the yaw to -pi / 2, and its small z component still gives a
    // pitch of exactly 0.
    EXPECT_FLOAT_EQ(pitch, 0.0f);
}
