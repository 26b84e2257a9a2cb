// The drag arithmetic on its own: limits, speed, the 2D plane coordinates,
// the frames a move and a rotation work in, and the scale step with a start
// x of 0.
#include <gtest/gtest.h>

#include <cmath>

#include "DragMath.h"

namespace feed_manipulate {
namespace {

// Compares each component on its own; the default tolerance of 1e-4 suits the plain arithmetic,
// and the Euler-angle check below passes a looser 1e-3.
void expectNear(Vector3 got, Vector3 want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// With the switch off the value comes back unchanged even when out of range; with it on, 7 is cut
// to the maximum 5 and -1 raised to the minimum 0.
TEST(DragMath, LimitsApplyTheMaximumFirst) {
    EXPECT_EQ(limited(7, false, 0, 5), 7);
    EXPECT_EQ(limited(7, true, 0, 5), 5);
    EXPECT_EQ(limited(-1, true, 0, 5), 0);
    // A minimum above the maximum wins, as the maximum is applied first.
    EXPECT_EQ(limited(3, true, 4, 2), 4);
}

// With both keys held the result is 100, so Alt wins over Ctrl.
TEST(DragMath, AltIsAHundredTimesFasterCtrlAHundredTimesSlower) {
    EXPECT_EQ(speedFactor(false, false), 1.0f);
    EXPECT_EQ(speedFactor(true, false), 100.0f);
    EXPECT_EQ(speedFactor(false, true), 0.01f);
    EXPECT_EQ(speedFactor(true, true), 100.0f);
}

// b lies 1000 units along x from a and c 1000 along y, yet (11, 22, 3) gives (10, 20, 0): the
// coordinates are world distances along the plane's axes, not fractions of the triangle's edges.
TEST(DragMath, PlaneCoordinatesAreSignedAndInThePlanesOwnUnits) {
    const Vector3 a{1, 2, 3}, b{1001, 2, 3}, c{1, 1002, 3};
    expectNear(planeCoordinates({11, 22, 3}, a, b, c), {10, 20, 0});
    expectNear(planeCoordinates({-9, -18, 3}, a, b, c), {-10, -20, 0});
    // A plane turned a quarter about z: its x runs along the world's y.
    const Vector3 turnedB{1, 1002, 3}, turnedC{-999, 2, 3};
    // The point lies 5 units along world y from a, which is the turned plane's x, so it gives (5,
    // 0, 0).
    expectNear(planeCoordinates({1, 7, 3}, a, turnedB, turnedC), {5, 0, 0});
    // A degenerate reference triangle gives the origin.
    expectNear(planeCoordinates({5, 5, 5}, a, a, a), {0, 0, 0});
}

TEST(DragMath, TheMoveFrameTakesTheContainersScalingAndRotationOut) {
    Matrix4 model;
    model.translate(5, 0, 0);
    model.rotateZ(90);
    model.scale(2, 2, 2);
    // With the container's own scaling 2 and 90 degree turn about z taken out, only the parent's
    // translation by 5 remains: (1, 0, 0) lands at (6, 0, 0).
    const Matrix4 frame = moveFrame(model, {2, 2, 2}, {0, 0, 90});
    expectNear(frame.transformPoint({1, 0, 0}), {6, 0, 0});
    expectNear(frame.transformPoint({0, 1, 0}), {5, 1, 0});
}

TEST(DragMath, AScalingOfZeroIsNotDividedBy) {
    Matrix4 model;
    const Matrix4 frame = moveFrame(model, {0, 2, 1}, {0, 0, 0});
    for (float v : frame.m) EXPECT_TRUE(std::isfinite(v));
    // The zero x scaling is left in place rather than divided by, so x stays 1, while y is halved
    // by its scaling of 2 and z is untouched.
    expectNear(frame.transformPoint({1, 1, 1}), {1, 0.5f, 1});
}

TEST(DragMath, TheRotationBaseIsTheStartRotationAtThePosition) {
    Matrix4 model;
    model.translate(3, 4, 5);
    model.rotateY(30);
    model.scale(2, 3, 4);
    // The scaling (2, 3, 4) is dropped, so columns come out at unit length while the 30 degree
    // turn and the translation stay.
    const Matrix4 base = rotationBase(model, {0, 30, 0});
    Vector3 euler;
    ASSERT_TRUE(base.eulerAngles(euler));
    expectNear(euler, {0, 30, 0}, 1e-3f);
    expectNear(base.columnLengths(), {1, 1, 1});
    expectNear(base.translation(), {3, 4, 5});
}

TEST(DragMath, AFlatModelGivesFiniteRotations) {
    Matrix4 model;
    model.scale(0, 1, 1);  // leaves column 0; make it flat by hand
    model.m[0] = model.m[1] = model.m[2] = 0;
    const Matrix4 base = rotationBase(model, {0, 0, 10});
    for (float v : base.m) EXPECT_TRUE(std::isfinite(v));
}

// The fields follow scaledBy's arguments in order; name becomes the instantiated test's name.
struct ScaleCase {
    const char* name;
    Vector3 start;
    float dx, dy, sensitivity, speed;
    bool limit;
    float min, max;
    Vector3 expected;
};

class ScaleSteps : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleSteps, Scale) {
    const ScaleCase& c = GetParam();
    const Vector3 got = scaledBy(c.start, c.dx, c.dy, c.sensitivity, c.speed, c.limit, c.min, c.max);
    // The start-x-of-zero rows would show a division by that zero here as a non-finite component.
    EXPECT_TRUE(std::isfinite(got.x) && std::isfinite(got.y) && std::isfinite(got.z));
    expectNear(got, c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ScaleSteps, ::testing::Values(
    ScaleCase{"GrowsWhenDxExceedsDy", {1, 2, 1}, 100, 0, 50, 1, false, 1, 2, {1.5f, 3, 1.5f}},
    ScaleCase{"ShrinksWhenDyExceedsDx", {1, 2, 1}, 0, 100, 50, 1, false, 1, 2, {1 / 1.5f, 2 / 1.5f, 1 / 1.5f}},
    ScaleCase{"EqualWaysDoNothing", {1, 2, 1}, 40, 40, 50, 1, false, 1, 2, {1, 2, 1}},
    ScaleCase{"AltIsAHundredTimesFaster", {1, 1, 1}, 10, 0, 50, 100, false, 1, 2, {6, 6, 6}},
    ScaleCase{"ClampedAndInProportion", {1, 2, 4}, 10, 0, 50, 100, true, 1, 2, {2, 4, 8}},
    ScaleCase{"AStartXOfZeroScalesAllAxesByOneFactor", {0, 2, 3}, 100, 0, 50, 1, false, 1, 2, {0, 3, 4.5f}},
    ScaleCase{"AStartXOfZeroWithALimit", {0, 2, 3}, 0, 100, 50, 1, true, 1, 2, {1, 2 / 1.5f, 3 / 1.5f}}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace feed_manipulate
