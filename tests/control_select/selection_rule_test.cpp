// Which children a value selects, and the dissolve's progress.
#include <gtest/gtest.h>

#include <string>

#include "FeedSwitchParams.h"
#include "Selection.h"

namespace {

using feedselector::select;
using feedselector::SelectionRule;

// Turns the Selection's per-child flags into a string of '1' and '0', one character per child in
// order.
std::string pattern(const feedselector::Selection& s) {
    std::string out;
    for (bool on : s.on) out += on ? '1' : '0';
    return out;
}

// Each row sets firstIsOne and selectUntil, selects among four children and checks the pattern and
// the index. "7" lies past the end: nothing is on, but the index stays 7. "abc" selects child 0.
// With firstIsOne, "1" gives index 0, "0" gives -1 with nothing on, and "-1" gives -2 with all on.
TEST(SelectionRule, IndexModeWithSpecialValues) {
    struct Row {
        bool firstIsOne, until;
        const char* value;
        const char* on;
        int index;
    } const rows[] = {
        {false, false, "2", "0010", 2},   {false, true, "2", "1110", 2},    {false, false, "0", "1000", 0},
        {false, false, "-2", "0000", -2}, {false, false, "-1", "1111", -1}, {false, false, "7", "0000", 7},
        {true, false, "1", "1000", 0},    {true, false, "0", "0000", -1},   {true, false, "-1", "1111", -2},
        {true, true, "3", "1110", 2},     {false, false, "abc", "1000", 0},
    };
    for (const Row& r : rows) {
        SelectionRule rule;
        rule.firstIsOne = r.firstIsOne;
        rule.selectUntil = r.until;
        const auto s = select(rule, r.value, 4);
        EXPECT_EQ(pattern(s), r.on) << r.value << " first " << r.firstIsOne;
        EXPECT_EQ(s.index, r.index) << r.value << " first " << r.firstIsOne;
    }
}

// With useScale, the range dataMin to dataMax is spread over the four children. For 0 to 100, 49
// falls in the second quarter (child 1) and values outside the range clamp to the end children.
// The reversed range 100 to 0 mirrors this, so 49 gives child 2. The empty range 5 to 5 gives
// child 0 at 5 and child 3 above it.
TEST(SelectionRule, RescalingForwardAndReversed) {
    SelectionRule rule;
    rule.useScale = true;
    struct Row {
        float min, max;
        const char* value;
        int child;
    } const rows[] = {
        {0, 100, "0", 0},   {0, 100, "49", 1}, {0, 100, "99.9", 3}, {0, 100, "150", 3},
        {0, 100, "-5", 0},  {100, 0, "0", 3},  {100, 0, "49", 2},   {100, 0, "99.9", 0},
        {100, 0, "150", 0}, {100, 0, "-5", 3}, {5, 5, "5", 0},      {5, 5, "6", 3},
    };
    for (const Row& r : rows) {
        rule.dataMin = r.min;
        rule.dataMax = r.max;
        const auto s = select(rule, r.value, 4);
        EXPECT_EQ(s.index, r.child) << r.min << ".." << r.max << " " << r.value;
        // The expected pattern is "0000" with the one selected child set to '1'; in scale mode
        // exactly one child is ever on.
        EXPECT_EQ(pattern(s), std::string(4, '0').replace(static_cast<std::size_t>(r.child), 1, "1"));
    }
}

// With 50 as the first argument, a second argument of 50 gives 0, 25 gives 50 and 0 gives 100.
// Values beyond either end clamp, so -30 stays at 100 and 80 stays at 0.
TEST(SelectionRule, DissolveProgressStaysWithinItsRange) {
    EXPECT_FLOAT_EQ(feedselector::dissolveProgress(50, 50), 0);
    EXPECT_FLOAT_EQ(feedselector::dissolveProgress(50, 25), 50);
    EXPECT_FLOAT_EQ(feedselector::dissolveProgress(50, 0), 100);
    EXPECT_FLOAT_EQ(feedselector::dissolveProgress(50, -30), 100);  // never beyond
    EXPECT_FLOAT_EQ(feedselector::dissolveProgress(50, 80), 0);
}

// Role 0 reads "1" as on and any other text as off. Role 1 is on only for an exact, case-sensitive
// match, and empty input gives nullopt, meaning no change. Role 2 inverts the match.
TEST(SwitchRule, RolesAndValues) {
    using feedswitch::switchState;
    EXPECT_EQ(switchState(0, "", "1"), true);
    EXPECT_EQ(switchState(0, "", "0"), false);
    EXPECT_EQ(switchState(0, "", "x"), false);
    EXPECT_EQ(switchState(1, "ON", "ON"), true);
    EXPECT_EQ(switchState(1, "ON", "OFF"), false);
    EXPECT_EQ(switchState(1, "ON", "on"), false);
    EXPECT_EQ(switchState(1, "ON", ""), std::nullopt);
    EXPECT_EQ(switchState(2, "ON", "ON"), false);
    EXPECT_EQ(switchState(2, "ON", "OFF"), true);
}

}  // namespace
