// The shared axis update, number reading, sphere placement and camera value
// reading, without a host.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "CameraCommand.h"
#include "Placement.h"
#include "fontis/RangeMapping.h"
#include "fontis_shared/AxisUpdate.h"
#include "fontis_shared/NumberText.h"

namespace {

using Xyz = std::array<float, 3>;

// The format picks which axes a value replaces: 0, 1 and 2 are x, y and z alone; 3 puts one number
// into both x and y; 4, 5 and 6 take x and z, y and z, or all three. Format 6 given two numbers
// repeats the last for z, and `add` adds the numbers to the current axes instead of replacing
// them. The returned mask has bit 0 for x, bit 1 for y and bit 2 for z. Trailing text, an empty
// value, nan, inf or an unknown format change nothing and return 0.
TEST(AxisUpdate, ReplacesTheAxesOfTheFormat) {
    RangeMapping ranges;  // identity before any range is set
    struct Case {
        int format;
        const char* value;
        bool add;
        Xyz want;
        unsigned mask;
    } const cases[] = {
        {0, "5", false, {5, 2, 3}, 1},   {1, "5", false, {1, 5, 3}, 2},     {2, "5", false, {1, 2, 5}, 4},
        {3, "5", false, {5, 5, 3}, 3},   {4, "5 6", false, {5, 2, 6}, 5},   {5, "5 6", false, {1, 5, 6}, 6},
        {6, "5 6", false, {5, 6, 6}, 7}, {6, "5 6 7", true, {6, 8, 10}, 7}, {0, "5", true, {6, 2, 3}, 1},
        {0, "5x", false, {1, 2, 3}, 0},  {0, "", false, {1, 2, 3}, 0},      {3, "abc", false, {1, 2, 3}, 0},
        {0, "nan", false, {1, 2, 3}, 0}, {0, "inf", false, {1, 2, 3}, 0},   {7, "5", false, {1, 2, 3}, 0},
        {-1, "5", false, {1, 2, 3}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.format) + " \"" + k.value + "\"");
        // Each case starts from {1, 2, 3}, so an axis left at its starting value shows it was not
        // touched.
        Xyz xyz{1, 2, 3};
        EXPECT_EQ(fontis::updateAxes(ranges, k.value, xyz, k.format, true, k.add), k.mask);
        EXPECT_EQ(xyz, k.want);
    }
}

// With separate ranges, x maps 1 to 10 through the first range, y maps 1 to 2 through the second,
// and z has no range of its own, so it keeps 1. The last argument of setRanges picks the axis.
TEST(AxisUpdate, SeparateRangesPerAxis) {
    RangeMapping ranges;
    ranges.setSeparate(1);
    ranges.setRanges(0, 10, 0, 100, 0, 0);
    ranges.setRanges(0, 1, 0, 2, 0, 1);
    Xyz xyz{0, 0, 0};
    EXPECT_EQ(fontis::updateAxes(ranges, "1 1 1", xyz, 6, false, false), 7u);
    EXPECT_EQ(xyz, (Xyz{10, 2, 1}));
    // One common range when asked for, separate or not.
    EXPECT_EQ(fontis::updateAxes(ranges, "1 1 1", xyz, 6, true, false), 7u);
    EXPECT_EQ(xyz, (Xyz{10, 10, 10}));
}

// 3e38 plus 3e38 is larger than the largest float, so the sum is refused: the mask is 0 and x
// stays unchanged.
TEST(AxisUpdate, AnOverflowingSumChangesNothing) {
    RangeMapping ranges;
    Xyz xyz{3e38f, 0, 0};
    EXPECT_EQ(fontis::updateAxes(ranges, "3e38", xyz, 0, true, true), 0u);
    EXPECT_EQ(xyz, (Xyz{3e38f, 0, 0}));
}

// leadingNumber skips leading whitespace and reads a number prefix, ignoring what follows it;
// "+-1" and the out-of-range 1e999 are refused. wholeNumber accepts a number only when nothing
// follows it. leadingNumbers reads up to n numbers, stops at the first word that is not a number,
// and returns how many it read.
TEST(NumberText, ReadsNumbersAsTheValuesGiveThem) {
    double v = 0;
    EXPECT_TRUE(fontis::leadingNumber("  42abc", v));
    EXPECT_EQ(v, 42);
    EXPECT_TRUE(fontis::leadingNumber("+1.5e2", v));
    EXPECT_EQ(v, 150);
    EXPECT_FALSE(fontis::leadingNumber("abc", v));
    EXPECT_FALSE(fontis::leadingNumber("", v));
    EXPECT_FALSE(fontis::leadingNumber("+-1", v));
    EXPECT_FALSE(fontis::leadingNumber("1e999", v));
    EXPECT_TRUE(fontis::wholeNumber("-3.25", v));
    EXPECT_EQ(v, -3.25);
    EXPECT_FALSE(fontis::wholeNumber("3x", v));
    double n[3] = {0, 0, 0};
    EXPECT_EQ(fontis::leadingNumbers("1 2\t3 4", n, 3), 3);
    EXPECT_EQ(fontis::leadingNumbers("1 x 3", n, 3), 1);
    EXPECT_EQ(fontis::leadingNumbers("  ", n, 3), 0);
}

// Angle a raises the point from the z axis toward y, and angle b turns it from z toward x. At a =
// 45 and r = 2, both y and z are 2 times cos 45, which is 1.41421356.
TEST(SpherePlacement, PointsAgainstHandComputedValues) {
    struct Case {
        float a, b, r;
        Xyz want;
    } const cases[] = {
        {0, 0, 100, {0, 0, 100}},
        {90, 0, 100, {0, 100, 0}},
        {0, 90, 100, {100, 0, 0}},
        {0, -90, 100, {-100, 0, 0}},
        // 45 degrees up, facing z: r cos 45 in z, r sin 45 in y.
        {45, 0, 2, {0, 1.41421356f, 1.41421356f}},
    };
    for (const Case& k : cases) {
        const Xyz p = feedposition::spherePoint(k.a, k.b, k.r);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], k.want[i], 1e-4f) << k.a << " " << k.b << " axis " << i;
    }
    EXPECT_FLOAT_EQ(feedposition::sphereRadius(0, 100), 100);
    EXPECT_FLOAT_EQ(feedposition::sphereRadius(6378135, 100), 200);
}

// count includes the camera number, so a camera and six values give 7. Missing values stay 0, as
// "4 5 5" shows. "DUMP" must be the whole word, so "DUMPED" and the 5000-character word are not
// read as DUMP. A camera number that overflows, or text that is not a number, gives a count of 0.
TEST(CameraCommand, ReadsTheValueForms) {
    using feedcamera::readCameraCommand;
    auto cmd = readCameraCommand("1 0 0 10 30 -15 0");
    EXPECT_EQ(cmd.camera, 1);
    EXPECT_FALSE(cmd.dump);
    EXPECT_EQ(cmd.count, 7);
    EXPECT_EQ(cmd.p, (std::array<float, 6>{0, 0, 10, 30, -15, 0}));
    cmd = readCameraCommand("2 DUMP");
    EXPECT_TRUE(cmd.dump);
    EXPECT_EQ(cmd.camera, 2);
    cmd = readCameraCommand("-1 DUMP");
    EXPECT_TRUE(cmd.dump);
    EXPECT_EQ(cmd.camera, -1);
    // A long word is looked at only up to its bound: no overflow, no DUMP.
    cmd = readCameraCommand(("3 DUMP" + std::string(5000, 'X')).c_str());
    EXPECT_FALSE(cmd.dump);
    EXPECT_EQ(cmd.count, 1);
    cmd = readCameraCommand("3 DUMPED");
    EXPECT_FALSE(cmd.dump);
    cmd = readCameraCommand("4 5 5");
    EXPECT_EQ(cmd.count, 3);
    EXPECT_EQ(cmd.p, (std::array<float, 6>{5, 5, 0, 0, 0, 0}));
    cmd = readCameraCommand("camera");
    EXPECT_EQ(cmd.camera, 0);
    EXPECT_EQ(cmd.count, 0);
    cmd = readCameraCommand("99999999999999999999 1");
    EXPECT_EQ(cmd.count, 0);
    cmd = readCameraCommand(nullptr);
    EXPECT_EQ(cmd.camera, 0);
}

// pan and tilt are in degrees. lookAt fails when the eye is straight above the target, with no
// ground-plane distance, or when the distance is too large. targetText takes the position first
// and writes the rotation first, each to three decimals; even the largest values stay under 400
// characters.
TEST(CameraCommand, LookAtAngles) {
    float pan = 1, tilt = 1;
    ASSERT_TRUE(feedcamera::lookAt({0, 0, 10}, {0, 0, 0}, pan, tilt));
    EXPECT_FLOAT_EQ(pan, 0);
    EXPECT_FLOAT_EQ(tilt, 0);
    ASSERT_TRUE(feedcamera::lookAt({10, 0, 0}, {0, 0, 0}, pan, tilt));
    EXPECT_NEAR(pan, 90, 1e-4);
    ASSERT_TRUE(feedcamera::lookAt({0, 10, 10}, {0, 0, 0}, pan, tilt));
    EXPECT_NEAR(tilt, -45, 1e-4);
    EXPECT_FALSE(feedcamera::lookAt({0, 5, 0}, {0, 0, 0}, pan, tilt));     // straight down
    EXPECT_FALSE(feedcamera::lookAt({2e8f, 0, 0}, {0, 0, 0}, pan, tilt));  // too far
    EXPECT_EQ(feedcamera::targetText({5, 5, 5, 0, 0, 0}), "0.000 0.000 0.000 5.000 5.000 5.000");
    EXPECT_LT(feedcamera::targetText({-3e38f, -3e38f, -3e38f, -3e38f, -3e38f, -3e38f}).size(), 400u);
}

}  // namespace
