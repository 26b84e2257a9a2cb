// The debounce of mouse presses on its own.
#include <gtest/gtest.h>

#include "Debounce.h"

namespace feed_manipulate {
namespace {

TEST(Debounce, ASecondPressOfTheSameOperationWithinTenUnitsIsTheSamePress) {
    Debounce d;
    EXPECT_TRUE(d.press(1, 100));
    EXPECT_FALSE(d.press(1, 105));  // 5 later, no release between
    EXPECT_FALSE(d.press(1, 109));  // still measured from 100
    EXPECT_TRUE(d.press(1, 110));
    EXPECT_EQ(d.lastOperation(), 1);
}

TEST(Debounce, AReleaseOrAnotherOperationEndsIt) {
    Debounce d;
    EXPECT_TRUE(d.press(1, 100));
    d.release();
    EXPECT_EQ(d.lastOperation(), 0);
    EXPECT_TRUE(d.press(1, 101));
    EXPECT_TRUE(d.press(2, 102));
    EXPECT_TRUE(d.press(1, 103));
}

TEST(Debounce, TimesNearTheEndOfTheRangeDoNotWrap) {
    Debounce d;
    EXPECT_TRUE(d.press(3, 2147483645));
    EXPECT_FALSE(d.press(3, 2147483647));
}

}  // namespace
}  // namespace feed_manipulate
