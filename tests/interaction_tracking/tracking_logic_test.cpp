// The logic of the tracking and mouse plug-ins without a host: the button
// value reader, the tracker's text and change test, the mouse action's drag
// states and the mouse position's moves and grid.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "DragStates.h"
#include "MouseMove.h"
#include "TrackerText.h"
#include "fontis_shared/MouseButtonValue.h"

namespace {

using fontis::MouseButtonValue;

// Each case starts from a value filled with 9s, so a rejected text must leave all four members
// untouched. A read succeeds on four whitespace-separated integers, and leading blanks, a '+' sign
// and trailing text are allowed. It fails on three numbers, an empty text, letters, a lone '-' or
// a value just past the 32-bit int range (2147483648).
TEST(MouseButtonValue, ReadsFourIntegers) {
    const struct {
        const char* text;
        bool ok;
        MouseButtonValue v;
    } cases[] = {
        {"1 1 100 200", true, {1, 1, 100, 200}},
        {"  3 0 -5 +7 trailing", true, {3, 0, -5, 7}},
        {"1\t1\n2 3", true, {1, 1, 2, 3}},
        {"1 1 100", false, {}},
        {"", false, {}},
        {"a b c d", false, {}},
        {"1 1 2147483648 0", false, {}},
        {"1 1 - 3", false, {}},
    };
    for (const auto& c : cases) {
        // The 9s show any partial write by a refused text, e.g. "1 1 100" must not have set
        // button, pressed or x.
        MouseButtonValue v{9, 9, 9, 9};
        EXPECT_EQ(fontis::readMouseButtonValue(c.text, v), c.ok) << c.text;
        const MouseButtonValue expected = c.ok ? c.v : MouseButtonValue{9, 9, 9, 9};
        EXPECT_EQ(v.button, expected.button) << c.text;
        EXPECT_EQ(v.pressed, expected.pressed) << c.text;
        EXPECT_EQ(v.x, expected.x) << c.text;
        EXPECT_EQ(v.y, expected.y) << c.text;
    }
    MouseButtonValue v;
    // A null text is refused, not read.
    EXPECT_FALSE(fontis::readMouseButtonValue(nullptr, v));
}

// With the numbered form the number is appended to "MBUT"; without it the bare name comes back and
// 42 is ignored.
TEST(MouseButtonValue, VariableName) {
    EXPECT_EQ(fontis::mouseButtonVariable(true, 42), "MBUT42");
    EXPECT_EQ(fontis::mouseButtonVariable(false, 42), "MBUT");
}

// The first argument picks the format. Format 6 prints the first vector with two decimals, and
// -0.004 rounds to "-0.00" keeping its sign. The formats 7 and -1 fall outside the known ones and
// give an empty text rather than a failure.
TEST(TrackerText, FormatsAndUnknownFormat) {
    using feedobjecttracker::trackerText;
    EXPECT_EQ(trackerText(4, {1, 1, 1}, {2, 2, 2}, {1, 2, 3}), "3.00 5.00");
    EXPECT_EQ(trackerText(6, {-0.004f, 1234.5f, 0}, {1, 1, 1}, {0, 0, 0}), "-0.00 1234.50 0.00");
    EXPECT_EQ(trackerText(7, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}), "");
    EXPECT_EQ(trackerText(-1, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}), "");
}

TEST(TrackerText, ChangeTest) {
    using feedobjecttracker::axesChanged;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(axesChanged({1, 2, 3}, {1, 2, 3}));
    EXPECT_TRUE(axesChanged({1, 2, 4}, {1, 2, 3}));
    // A NaN never compares equal, not even to itself, so an axis holding NaN is reported on every
    // check.
    EXPECT_TRUE(axesChanged({nan, 2, 3}, {nan, 2, 3}));  // not a number: always different
    EXPECT_TRUE(axesChanged({1, 2, 3}, {-1, -1, -1}));
}

// With a threshold of 5, the press records the start (10, 20) and sends MouseDown. The move of
// +10, +10 passes the threshold on both axes, so DragLeft and DragDown go out together. The
// release sends MouseUp, sets the start back to -1 and clears the axis states to 0.
TEST(DragStates, ReleaseForgetsTheStartAndTheStates) {
    using namespace feedmouseaction;
    DragState s;
    EXPECT_EQ(step(s, {1, 1, 10, 20}, 5), std::vector<Command>{Command::MouseDown});
    EXPECT_EQ(s.startX, 10);
    EXPECT_EQ(s.startY, 20);
    EXPECT_EQ(step(s, {1, 1, 20, 30}, 5), (std::vector<Command>{Command::DragLeft, Command::DragDown}));
    EXPECT_EQ(s.horizontal, 1);
    EXPECT_EQ(s.vertical, 16);
    EXPECT_EQ(step(s, {1, 0, 20, 30}, 5), std::vector<Command>{Command::MouseUp});
    EXPECT_FALSE(s.dragging);
    EXPECT_EQ(s.startX, -1);
    EXPECT_EQ(s.horizontal, 0);
    EXPECT_EQ(step(s, {1, 0, 20, 30}, 5), std::vector<Command>{});  // a release without a press
    // Extreme pixel values do not overflow the difference.
    EXPECT_EQ(step(s, {1, 1, -2147483647 - 1, 0}, 5), std::vector<Command>{Command::MouseDown});
    // From INT_MIN to INT_MAX the x difference is beyond int range, yet step still reports one
    // horizontal drag instead of a wrapped negative difference.
    EXPECT_EQ(step(s, {1, 1, 2147483647, 0}, 5), std::vector<Command>{Command::DragLeft});
}

// Each axis snaps to origin plus a whole multiple of its size. In the first case x: (3 - 0.5) / 2
// = 1.25 rounds to 1, giving 2.5; y keeps 7 because size 0 means no grid; z 1.4 on a grid of 1
// becomes 1. Halfway values go up: 0.5 becomes 1, and 10 on a grid of 4 becomes 12.
TEST(MouseMove, SnapToGrid) {
    using feedmouseposition::Position;
    using feedmouseposition::snapToGrid;
    const struct {
        Position in, origin, size, out;
    } cases[] = {
        {{3, 7, 1.4f}, {0.5f, 0, 0}, {2, 0, 1}, {2.5f, 7, 1}},
        {{-0.6f, 0.5f, 9}, {0, 0, 0}, {1, 1, 0}, {-1, 1, 9}},
        {{4, 4, 4}, {1, 1, 1}, {0, 0, 0}, {4, 4, 4}},
        {{10, 10, 10}, {0, 0, 0}, {-5, 3, 4}, {10, 9, 12}},  // a negative size counts as none
    };
    for (const auto& c : cases) EXPECT_EQ(snapToGrid(c.in, c.origin, c.size), c.out);
}

TEST(MouseMove, DragKeepsTheAxesTheFormatLeavesOut) {
    using feedmouseposition::dragPosition;
    using feedmouseposition::Position;
    // Pressed at (100, 100) with the container at (1, 2, 3); it has since
    // moved to (5, 5, 5) by other means.
    EXPECT_EQ(dragPosition(0, 100, 100, {1, 2, 3}, 110, 90, 1, 1, {5, 5, 5}), (Position{11, 5, 5}));
    // Format 0 moves x by the 10 pixels from 1 to 11, and format 2 moves only z, from 3 to 13. The
    // axes a format leaves out take the container's current 5s, not the values at the press.
    // Format 9 matches no axis and returns the current position unchanged.
    EXPECT_EQ(dragPosition(2, 100, 100, {1, 2, 3}, 110, 90, 1, 1, {5, 5, 5}), (Position{5, 5, 13}));
    EXPECT_EQ(dragPosition(9, 100, 100, {1, 2, 3}, 110, 90, 1, 1, {5, 5, 5}), (Position{5, 5, 5}));
}

}  // namespace
