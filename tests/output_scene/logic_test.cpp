// The feature logic of the scene outputs on its own: keyframe value numbers
// and formats, key time commands, object names and curves.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "Curves.h"
#include "KeyTimeCommand.h"
#include "KeyframeValues.h"
#include "ObjectName.h"
#include "fontis_shared/LeadingNumber.h"

namespace {

TEST(KeyframeValues, NumbersWithAndWithoutTime) {
    // With the time flag, the first number "12.9" becomes the time. The other two are the values,
    // so count is 2 and v1AsInt is 5.
    auto n = feedkeyframe::readValueNumbers("12.9 5 6", true);
    EXPECT_TRUE(n.hasTimeNumber);
    EXPECT_FLOAT_EQ(n.time, 12.9f);
    EXPECT_EQ(n.count, 2);
    EXPECT_EQ(n.v1AsInt, 5);
    // Reading stops at "x", so only 2.7 counts. v1AsInt truncates it to 2.
    n = feedkeyframe::readValueNumbers("2.7 x 3", false);
    EXPECT_EQ(n.count, 1);
    EXPECT_EQ(n.v1AsInt, 2);
    // The float reading takes the exponent (1000), while the integer reading stops at 'e' and
    // gives 1.
    n = feedkeyframe::readValueNumbers("1e3", false);
    EXPECT_EQ(n.v1AsInt, 1);  // as atoi reads it
    EXPECT_FLOAT_EQ(n.v[0], 1000);
    // Empty text, text without digits and a null pointer all give no numbers and no time.
    EXPECT_EQ(feedkeyframe::readValueNumbers("", false).count, 0);
    EXPECT_FALSE(feedkeyframe::readValueNumbers("abc", true).hasTimeNumber);
    EXPECT_EQ(feedkeyframe::readValueNumbers(nullptr, false).count, 0);
}

TEST(KeyframeValues, FormatsNeedAndSet) {
    // How many numbers formats 0 to 7 each need; format 7 needs none.
    const int needed[] = {1, 1, 1, 2, 2, 2, 3, 0};
    for (int f = 0; f < 8; ++f) EXPECT_EQ(feedkeyframe::numbersNeeded(f), needed[f]) << f;
    std::array<float, 3> c{9, 9, 9};
    // Format 4 writes the first two numbers into components 0 and 2. The middle 9 stays and the
    // third number, 3, is unused.
    feedkeyframe::applyFormat(4, {1, 2, 3}, c);
    EXPECT_EQ(c, (std::array<float, 3>{1, 9, 2}));
    // Format 7 needs no numbers, so c is left as it was.
    feedkeyframe::applyFormat(7, {1, 2, 3}, c);
    EXPECT_EQ(c, (std::array<float, 3>{1, 9, 2}));
}

// leadingInt skips leading spaces, takes a sign and stops at the first non-digit. Out-of-range
// text clamps to INT_MAX or INT_MIN. truncatedInt cuts toward zero, clamps 1e20 and maps NaN to 0.
TEST(LeadingNumber, SaturatesInsteadOfOverflowing) {
    EXPECT_EQ(fontis::leadingInt(" -12abc"), -12);
    EXPECT_EQ(fontis::leadingInt("abc"), 0);
    EXPECT_EQ(fontis::leadingInt(nullptr), 0);
    EXPECT_EQ(fontis::leadingInt("99999999999999999999"), INT_MAX);
    EXPECT_EQ(fontis::leadingInt("-99999999999"), INT_MIN);
    EXPECT_EQ(fontis::truncatedInt(-2.9), -2);
    EXPECT_EQ(fontis::truncatedInt(1e20), INT_MAX);
    EXPECT_EQ(fontis::truncatedInt(std::nan("")), 0);
}

TEST(KeyTimeCommand, TimeTexts) {
    // Without the flag the text is "F" and the truncated frame number, clamped like truncatedInt.
    // With the flag it is six decimals.
    EXPECT_EQ(feedkeytime::timeText(12.9f, false), "F12");
    EXPECT_EQ(feedkeytime::timeText(-12.9f, false), "F-12");
    EXPECT_EQ(feedkeytime::timeText(12.9f, true), "12.900000");
    EXPECT_EQ(feedkeytime::timeText(1e20f, false), "F2147483647");
}

TEST(KeyTimeCommand, CommandsAndRefusals) {
    // Only the first argument 1 (and 3, below) builds a command here: 2 and 0 are refused. So are
    // an empty director and a name holding a newline.
    EXPECT_EQ(*feedkeytime::keyTimeCommand(1, 5, "D", "", "stop", "F1"),
              "-1 #5*STAGE*DIRECTOR*D*KEY*$stop*TIME SET F1");
    EXPECT_FALSE(feedkeytime::keyTimeCommand(2, 5, "D", "", "stop", "F1"));
    EXPECT_FALSE(feedkeytime::keyTimeCommand(1, 5, "", "", "stop", "F1"));
    EXPECT_FALSE(feedkeytime::keyTimeCommand(0, 5, "D", "", "stop", "F1"));
    EXPECT_FALSE(feedkeytime::keyTimeCommand(1, 5, "D\nX", "", "stop", "F1"));
    // Long names are not cut: the command is built whole.
    const std::string longName(600, 'k');
    // 648 characters means all 600 of the key name are in the command.
    EXPECT_EQ(feedkeytime::keyTimeCommand(3, 5, "D", "", longName, "F1")->size(), 648u);
}

TEST(ObjectName, Parts) {
    // With isFolder the prefix and value join with "/", and spaces become underscores. Trailing
    // newlines are dropped. An empty prefix gets no slash, and a suffix of only "\n" adds nothing.
    EXPECT_EQ(feed3dobject::objectName("cars", true, "red car", ""), "cars/red_car");
    EXPECT_EQ(feed3dobject::objectName("", true, "x\n\n", ""), "x");
    EXPECT_EQ(feed3dobject::objectName("cars", false, "x", "\n"), "carsx");
}

TEST(Curves, TwoAndTen) {
    // Pins curve 0 at 1.5 to 3, curve 1 at 1.5 to 15 and Curve1 at 2 to 4.
    EXPECT_FLOAT_EQ(feedinterpolate::makeCurve(0)->f(1.5f), 3);
    EXPECT_FLOAT_EQ(feedinterpolate::makeCurve(1)->f(1.5f), 15);
    EXPECT_FLOAT_EQ(feedinterpolate::Curve1().f(2), 4);
}

}  // namespace
