/*
 * Tests RangeMapping, which linearly maps a value from an input range to an output range. Ranges
 * can be set per axis, the result can be clamped to the output range, and there are float, double
 * and truncating-int variants. A table of cases builds a fresh mapping for each case, sets its
 * ranges and the separate flag, and compares the results. updateAxes parses text into the x, y and
 * z components according to a mode number, using the mapping on each number it writes.
 */
#include "fontis/RangeMapping.h"

#include <gtest/gtest.h>

namespace {

// The fields follow the argument order of setRanges: input range, output range, clamp flag and
// axis.
struct Range {
    float inMin, inMax, outMin, outMax;
    int clamp, axis;
};

// One mapping case: the ranges to set, the separate flag, the input value, the axis passed to
// normalizeData and the expected result.
struct MapCase {
    const char* what;
    std::vector<Range> ranges;
    int separate;
    float in;
    int axis;
    float expected;
};

// Worked examples: the midpoint 50 of 0..100 maps to -5 + 0.5*10 = 0. Unclamped, 150 maps to -5 +
// 1.5*10 = 10. With clamping it stops at 5. An input range of zero width (3..3) leaves 7
// unchanged, and an axis of 7 is ignored, so 5 passes through as if no range were set.
TEST(RangeMapping, MapsFloatsAsConfigured) {
    const MapCase cases[] = {
        {"unset ranges map onto themselves", {}, 0, 42.5f, -1, 42.5f},
        {"midpoint", {{0, 100, -5, 5, 1, -1}}, 0, 50, -1, 0},
        {"clamped above", {{0, 100, -5, 5, 1, -1}}, 0, 150, -1, 5},
        {"clamped below", {{0, 100, -5, 5, 1, -1}}, 0, -20, -1, -5},
        {"not clamped", {{0, 100, -5, 5, 0, -1}}, 0, 150, -1, 10},
        {"identity range", {{0, 100, 0, 100, 0, -1}}, 0, 150, -1, 150},
        {"empty data range is identity", {{3, 3, 10, 20, 0, -1}}, 0, 7, -1, 7},
        {"axis 1 ignored without separate", {{0, 1, 0, 10, 0, -1}, {0, 1, 0, 100, 0, 1}}, 0, 1, 1, 10},
        {"axis 1 used with separate", {{0, 1, 0, 10, 0, -1}, {0, 1, 0, 100, 0, 1}}, 1, 1, 1, 100},
        {"axis -1 uses axis 0 with separate", {{0, 1, 0, 10, 0, 0}, {0, 1, 0, 100, 0, 1}}, 1, 1, -1, 10},
        {"invalid axis ignored by setRanges", {{0, 1, 0, 10, 0, 7}}, 0, 5, 0, 5},
    };
    for (const MapCase& c : cases) {
        // A new mapping for each case keeps ranges and the separate flag from leaking into the
        // next case.
        RangeMapping m;
        for (const Range& r : c.ranges) m.setRanges(r.inMin, r.inMax, r.outMin, r.outMax, r.clamp, r.axis);
        m.setSeparate(c.separate);
        EXPECT_FLOAT_EQ(m.normalizeData(c.in, c.axis), c.expected) << c.what;
        // computed in double from the float range values
        EXPECT_NEAR(m.normalizeData_dbl(c.in, c.axis), c.expected, 1e-5) << c.what;
    }
}

// 5 in 0..10 maps to 0..3 as 1.5 and truncates to 1; -5 gives -1.5, which truncates toward zero to
// -1. With clamping to 0.5..10.9, -3 becomes 0.5, giving 0, and 20 becomes 10.9, giving 10. 1000
// times 1e30 exceeds int and gives INT_MAX.
TEST(RangeMapping, IntegersTruncate) {
    RangeMapping m;
    m.setRanges(0, 10, 0, 3, 0, -1);
    EXPECT_EQ(m.normalizeData_Int(5, 0), 1);       // 1.5 truncated
    EXPECT_EQ(m.normalizeData_Int(-5, 0), -1);     // -1.5 toward zero
    m.setRanges(0.5f, 10.9f, 0.5f, 10.9f, 1, -1);  // identity with clamp to trunc limits
    EXPECT_EQ(m.normalizeData_Int(-3, 0), 0);
    EXPECT_EQ(m.normalizeData_Int(20, 0), 10);
    m.setRanges(0, 1, 0, 1e30f, 0, -1);  // out of int range saturates
    EXPECT_EQ(m.normalizeData_Int(1000, 0), INT_MAX);
}

// Text to parse, the mode, and the expected x, y and z after the call.
struct AxesCase {
    const char* text;
    int mode;
    float x, y, z;
};

// Modes 0, 1 and 2 write only x, y or z, and need the whole text to be one number, so "3x" or "3 "
// change nothing. Mode 3 writes x and y, and one number fills both: "3", "3x" or "3,4" give 6 and
// 6, while "3 4" gives 6 and 8. Modes 4 and 5 write the pairs x,z and y,z. Mode 6 fills x, y and
// z, repeating the last number, so "1 2" gives 2, 4, 4. Modes 7 and -1 leave everything as it was.
TEST(RangeMapping, UpdateAxesReadsNumbersForTheMode) {
    // Range doubles every value; start components are 7, 8, 9.
    const AxesCase cases[] = {
        {"3", 0, 6, 8, 9},     {"3", 1, 7, 6, 9},          {"3", 2, 7, 8, 6},     {"3x", 0, 7, 8, 9},
        {"3 ", 0, 7, 8, 9},    {"", 0, 7, 8, 9},           {"-1.5", 0, -3, 8, 9}, {"3", 3, 6, 6, 9},
        {"3 4", 3, 6, 8, 9},   {"3 4", 4, 6, 8, 8},        {"3 4", 5, 7, 6, 8},   {"3x", 3, 6, 6, 9},
        {"3,4", 3, 6, 6, 9},   {"x", 3, 7, 8, 9},          {"1", 6, 2, 2, 2},     {"1 2", 6, 2, 4, 4},
        {"1 2 3", 6, 2, 4, 6}, {"  1\t2\n3 ", 6, 2, 4, 6}, {"abc", 6, 7, 8, 9},   {"1", 7, 7, 8, 9},
        {"1", -1, 7, 8, 9},
    };
    // One mapping serves every case. The components are reset to 7, 8 and 9 before each call, so
    // no case depends on an earlier one.
    RangeMapping m;
    m.setRanges(0, 1, 0, 2, 0, -1);
    for (const AxesCase& c : cases) {
        float x = 7, y = 8, z = 9;
        m.updateAxes(c.text, x, y, z, c.mode, false);
        EXPECT_FLOAT_EQ(x, c.x) << c.text << " mode " << c.mode;
        EXPECT_FLOAT_EQ(y, c.y) << c.text << " mode " << c.mode;
        EXPECT_FLOAT_EQ(z, c.z) << c.text << " mode " << c.mode;
    }
}

// Axis 0 doubles and axis 1 multiplies by ten. With the last argument false, y uses axis 1 and
// becomes 10. With true, all components use axis 0, so y becomes 2.
TEST(RangeMapping, UpdateAxesSameRangeUsesAxisZero) {
    RangeMapping m;
    m.setSeparate(1);
    m.setRanges(0, 1, 0, 2, 0, 0);
    m.setRanges(0, 1, 0, 10, 0, 1);
    float x = 0, y = 0, z = 0;
    m.updateAxes("1 1", x, y, z, 3, false);
    EXPECT_FLOAT_EQ(y, 10);
    m.updateAxes("1 1", x, y, z, 3, true);
    EXPECT_FLOAT_EQ(y, 2);
}

}  // namespace
