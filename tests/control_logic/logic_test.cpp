// The feature logic of the condition, action-table and computation plug-ins,
// case by case: comparisons and conditions, pair matching, every operation,
// range texts, find-until, the host-command guard and the pool-text writer.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>
#include <vector>

#include "ActionMatch.h"
#include "Comparison.h"
#include "FindUntil.h"
#include "ObjectOperation.h"
#include "RangeList.h"
#include "fontis/HostCommandGuard.h"
#include "fontis_shared/MathOperations.h"
#include "fontis_shared/PoolFieldName.h"
#include "fontis_shared/PoolText.h"
#include "fontis_shared/ValueCompare.h"

namespace math = fontis::math;
using namespace feedcondition;

// Each row goes to holds(condition, format, value, argument, precision) and must give 1 or 0, or
// -1 for the unknown condition 99. The rows show that Between includes its lower bound and
// excludes its upper one: 10 in "10 20" holds and 20 does not. XY and XYZ compare each coordinate
// within the precision: 3.002 against 3 holds at 0.001 but 3.004 does not.
TEST(ConditionLogic, ConditionsTable) {
    // The cases table keeps only this string's c_str(), so tooLong must be declared before the
    // table and outlive the loop below.
    const std::string tooLong = std::string(112, '1') + " 20";
    struct Case {
        int condition, format;
        const char* value;
        const char* argument;
        float precision;
        // 1 for holds, 0 for fails, -1 for a condition number holds does not know.
        int expected;
    } const cases[] = {
        {Equal, Number, "1.0005", "1", 0.001f, 1},  // precision is a tolerance for "=" only
        {GreaterEqual, Number, "1.0005", "1", 0.001f, 1},
        {Less, Number, "1.0005", "1", 0.001f, 0},
        {Equal, Number, "1.01", "1", 0.001f, 0},
        {Greater, Number, "7", "3", 0.001f, 1},
        {LessEqual, Number, "3", "3", 0.001f, 1},
        {Between, Number, "10", "10 20", 0.001f, 1},
        {Between, Number, "20", "10 20", 0.001f, 0},
        {Between, Number, "15", " 10\t 20 ", 0.001f, 1},
        {Between, Number, "15", "10", 0.001f, 0},             // one word
        {Between, Number, "15", tooLong.c_str(), 0.001f, 0},  // word too long
        {Between, Text, "b", "a c", 0.001f, 1},
        {Less, XY, "1 1", "5 5", 0.001f, 0},  // X Y gives only 0 or 1
        {Equal, XY, "1 2", "1.0001 2", 0.001f, 1},
        {Equal, XY, "1 2", "1 3", 0.001f, 0},
        {Equal, XYZ, "1 2 3", "1 2 3.002", 0.001f, 1},
        {Equal, XYZ, "1 2 3", "1 2 3.004", 0.001f, 0},
        {Equal, Text, "ON\n", "ON", 0.001f, 1},  // a trailing line feed is tolerated
        {Equal, Text, "ON\n\n", "ON", 0.001f, 0},
        {Greater, Text, "b", "a", 0.001f, 1},
        {Less, Text, "a", "\xC3\xA9", 0.001f, 1},  // bytes compare unsigned
        {True, Number, "x", "", 0.001f, 1},
        {False, Number, "x", "", 0.001f, 0},
        {If, Number, "x", "0abc", 0.001f, 0},
        {If, Number, "x", "abc", 0.001f, 1},
        {If, Number, "x", "", 0.001f, 0},
        {99, Number, "x", "", 0.001f, -1},
    };
    // The condition, value and argument are streamed on failure so the failing row can be told
    // apart.
    for (const Case& c : cases)
        EXPECT_EQ(holds(c.condition, c.format, c.value, c.argument, c.precision), c.expected)
            << c.condition << " " << c.value << " vs " << c.argument;
}

// findMatchingEntry returns the index of the pair whose value matches, or the count 6 as the
// default. Matching "ON" (index 2) still gives 6 because its action is empty. An empty value gives
// 6 though values[4] is also empty. Numeric mode reads both sides as numbers, so "1.0" and " 1 "
// match "1" and "2.50" matches "2.5", while "1x" and "A" match nothing.
TEST(ActionTableLogic, MatchingTable) {
    using feedactiontable::findMatchingEntry;
    // values[i] pairs with actions[i]; actions[2] is left empty on purpose.
    const char* values[] = {"A", "B", "ON", "1", "", "2.5"};
    const char* actions[] = {"a=1", "b=1", "", "one=1", "x=1", "f=1"};
    struct Case {
        bool numeric;
        const char* value;
        int expected;
    } const cases[] = {
        {false, "A", 0},  {false, "B\n", 1}, {false, "ON", 6},  // Action3 empty: default
        {false, "", 6},   {false, "1", 3},   {true, "1.0", 3}, {true, "1x", 6},
        {true, " 1 ", 3}, {true, "2.50", 5}, {true, "A", 6},   {true, "", 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findMatchingEntry(values, actions, 6, c.numeric, c.value), c.expected) << c.value;
}

// compute prints real results with the given digits, but integer and logic results with none:
// IntDiv 7 by 2 gives "3" at 3 digits. Division, IntDiv and Mod by zero all give 0. Inc of
// 2147483647 gives 2147483648, so the result does not wrap. Logic operations treat any nonzero
// text as true, so And of 1 and 2 is 1.
TEST(MathLogic, OperationsTable) {
    struct Case {
        math::Op op;
        const char* x;
        const char* y;
        // The number of decimals; 99 is cut down to the 8 shown in the last row.
        int digits;
        const char* expected;
    } const cases[] = {
        {math::Op::Add, "1.5", "2", 3, "3.500"},
        {math::Op::Sub, "3", "10", 3, "-7.000"},
        {math::Op::Mul, "3", "-5", 1, "-15.0"},
        {math::Op::Divide, "7", "2", 2, "3.50"},
        {math::Op::Divide, "7", "0", 3, "0.000"},
        {math::Op::Pow, "2", "10", 0, "1024"},
        {math::Op::IntDiv, "7", "2", 3, "3"},
        {math::Op::Mod, "7", "2", 3, "1"},
        {math::Op::IntDiv, "7", "0", 3, "0"},
        {math::Op::Mod, "7", "0", 3, "0"},
        {math::Op::IntDiv, "-2147483648", "-1", 3, "2147483648"},  // no trap
        {math::Op::Mod, "-2147483648", "-1", 3, "0"},
        {math::Op::IntDiv, "99999999999", "1", 3, "2147483647"},  // read clamped
        {math::Op::Inc, "2147483647", "", 3, "2147483648"},
        {math::Op::Dec, "5", "", 3, "4"},
        {math::Op::And, "1", "2", 3, "1"},
        {math::Op::And, "1", "0", 3, "0"},
        {math::Op::Or, "0", "0", 3, "0"},
        {math::Op::Or, "0", "3", 3, "1"},
        {math::Op::Xor, "1", "1", 3, "0"},
        {math::Op::Xor, "0", "5", 3, "1"},
        {math::Op::Not, "0", "", 3, "1"},
        {math::Op::Nand, "1", "1", 3, "0"},
        {math::Op::Nor, "0", "0", 3, "1"},
        {math::Op::Cos, "0", "", 3, "1.000"},
        {math::Op::Sin, "0", "", 2, "0.00"},
        {math::Op::Abs, "-2.5", "", 1, "2.5"},
        {math::Op::Min, "3", "-1", 0, "-1"},
        {math::Op::Max, "3", "-1", 0, "3"},
        {math::Op::Avg, "3", "4", 1, "3.5"},
        {math::Op::ClockTime, "1:02:03.250", "", 3, "3723250"},
        {math::Op::ClockTime, "1:02", "", 3, "3720000"},
        {math::Op::ClockTime, "", "", 3, "0"},
        {math::Op::ClockTimeReal, "1:02:03.25", "0", 3, "3723250"},
        {math::Op::ClockTimeReal, "0:00:01", "5", 3, "1005"},
        {math::Op::Length, "abc\n\n", "0", 3, "3"},
        {math::Op::Length, "abc", "2", 3, "5"},
        {math::Op::Zero, "1", "2", 3, "0"},
        {math::Op::Add, "x", "y", 3, "0.000"},        // not numbers: 0
        {math::Op::Add, "1", "2", 99, "3.00000000"},  // decimals bounded
    };
    // The refresh value is 0 here because only TimeCode uses it; the next test covers that.
    for (const Case& c : cases)
        EXPECT_EQ(math::compute(c.op, c.x, c.y, math::Context{c.digits, 0}), c.expected)
            << static_cast<int>(c.op) << " " << c.x << " " << c.y;
}

// The time-code fields read right to left as frames, seconds, minutes and hours. "2:25" is 2 s
// plus 25 frames, 3.000, and "1:00:00:00" is 3600. "1:02:00" alone makes 62, and with y of 1 the
// result is 63.
TEST(MathLogic, TimeCodeUsesTheHostRefreshValue) {
    // R is the host's field period: 25 frames at 0.02 s a field are one second.
    const math::Context c{3, 0.02};
    EXPECT_EQ(math::compute(math::Op::TimeCode, "25", "0", c), "1.000");
    EXPECT_EQ(math::compute(math::Op::TimeCode, "2:25", "0", c), "3.000");
    EXPECT_EQ(math::compute(math::Op::TimeCode, "1:02:00", "1", c), "63.000");
    EXPECT_EQ(math::compute(math::Op::TimeCode, "1:00:00:00", "0", c), "3600.000");
}

// uniform accepts its bounds in either order, and equal bounds give that bound exactly. The 2000
// draws check only the range, not the distribution.
TEST(MathLogic, RandomStaysBetweenItsBounds) {
    for (int i = 0; i < 2000; ++i) {
        const double a = math::uniform(10, 20);
        EXPECT_GE(a, 10);
        EXPECT_LE(a, 20);
        const double b = math::uniform(5, -5);  // either order
        EXPECT_GE(b, -5);
        EXPECT_LE(b, 5);
    }
    EXPECT_EQ(math::uniform(3, 3), 3);
    // Rnd goes through compute with 6 digits and is parsed back with stod, so its text form must
    // stay a plain number.
    const double r = std::stod(math::compute(math::Op::Rnd, "0", "1", math::Context{6, 0}));
    EXPECT_GE(r, 0);
    EXPECT_LE(r, 1);
}

// operationOf(group, sub) picks the Op from a group and a choice within it. A sub of 9 or a group
// of 6 falls back to Zero. convertLegacy turns an old single operation number into operType and
// sub, and returns false for 18 and -1, as checked below.
TEST(MathObjectLogic, GroupsAndLegacyConversion) {
    EXPECT_EQ(feedmathobject::operationOf(2, 2), math::Op::Xor);
    EXPECT_EQ(feedmathobject::operationOf(5, 1), math::Op::TimeCode);
    EXPECT_EQ(feedmathobject::operationOf(0, 9), math::Op::Zero);
    EXPECT_EQ(feedmathobject::operationOf(6, 0), math::Op::Zero);
    struct Case {
        int legacy, type, sub;
    } const cases[] = {{0, 0, 0}, {3, 0, 3},  {4, 1, 0},  {5, 1, 1},  {6, 0, 4},  {7, 2, 0},  {8, 2, 1},
                       {9, 3, 0}, {11, 3, 2}, {12, 5, 0}, {13, 1, 2}, {14, 1, 3}, {15, 4, 0}, {17, 4, 2}};
    for (const Case& c : cases) {
        // g is reset for every case, so a conversion that leaves a field unset cannot pass on the
        // previous case's value.
        feedmathobject::GroupChoice g{};
        ASSERT_TRUE(feedmathobject::convertLegacy(c.legacy, g));
        EXPECT_EQ(g.operType, c.type) << c.legacy;
        EXPECT_EQ(g.sub, c.sub) << c.legacy;
    }
    feedmathobject::GroupChoice g{};
    EXPECT_FALSE(feedmathobject::convertLegacy(18, g));
    EXPECT_FALSE(feedmathobject::convertLegacy(-1, g));
}

// Statements end at ';' and '#' starts a comment. The indented comment line hides the "( 5, 6 ) =
// no" statement on it, which is why 5.5 finds "low". A round bracket excludes its bound and a
// square one includes it, so 10 is "low", 20 is "high", and 0 falls in neither (0, 10] nor [-5,
// 0).
TEST(RangeLogic, ParsingAndMapping) {
    const auto parsed = feedinrange::parseRanges(
        "# first comment; with a separator\n"
        "( 0, 10 ] = low;\n"
        "   # an indented comment after the first statement ( 5, 6 ) = no;\n"
        "( 10, 20 ] = high;\n"
        "[ -5, 0 ) = negative;\n"
        "( 1, 2 = broken;\n"
        "( 30, 40 ) = last without a separator");
    // Only four of the seven lines become entries, and the fourth carries no text.
    ASSERT_EQ(parsed.entries.size(), 4u);
    EXPECT_FALSE(parsed.entries[3].hasText);
    struct Case {
        float v;
        const char* expected;  // null: no match
    } const cases[] = {{10, "low"},   {10.5f, "high"}, {0, nullptr},  {-5, "negative"},
                       {5.5f, "low"}, {20, "high"},    {35, nullptr}, {1.5f, "low"}};
    for (const Case& c : cases) {
        const feedinrange::RangeEntry* e = feedinrange::findRange(parsed.entries, c.v);
        if (c.expected == nullptr) {
            EXPECT_EQ(e, nullptr) << c.v;
        } else {
            ASSERT_NE(e, nullptr) << c.v;
            EXPECT_EQ(e->text, c.expected) << c.v;
        }
    }
    // The default text is only comments.
    EXPECT_TRUE(feedinrange::parseRanges("#A range description will be something like\n"
                                         "#     ( 0, 100 ) = BlaBla;\n"
                                         "#For more details press the plugin i button.\n")
                    .entries.empty());
    // A statement longer than the work buffer is refused, the others stay.
    const auto longOne = feedinrange::parseRanges(("( 0, 1 ] = " + std::string(200, 'x') + ";( 1, 2 ] = ok;").c_str());
    // tooLong counts the statements refused for length.
    EXPECT_EQ(longOne.tooLong, 1);
    ASSERT_EQ(longOne.entries.size(), 2u);
    // 1.5 lies in ( 1, 2 ], so it must still find "ok" after the long statement before it.
    ASSERT_NE(feedinrange::findRange(longOne.entries, 1.5f), nullptr);
    EXPECT_EQ(feedinrange::findRange(longOne.entries, 1.5f)->text, "ok");
}

// findUntil returns the index of the last key not above the value, compared as numbers, so "1e9"
// reaches the end at 2. A value below every key still gives index 0, and an empty list gives -1.
// positionOf accepts only a whole number in [0, count), with surrounding white space allowed.
TEST(LookupLogic, FindUntilAndPositions) {
    const std::vector<std::string> keys = {"10", "20", "30"};
    // The key lambda returns pointers into keys, which outlives every call below.
    auto key = [&](int i) { return keys[static_cast<std::size_t>(i)].c_str(); };
    EXPECT_EQ(feedlookup::findUntil(3, key, "25"), 1);
    EXPECT_EQ(feedlookup::findUntil(3, key, "5"), 0);  // index 0 is the start
    EXPECT_EQ(feedlookup::findUntil(3, key, "30"), 2);
    EXPECT_EQ(feedlookup::findUntil(3, key, "1e9"), 2);
    EXPECT_EQ(feedlookup::findUntil(0, key, "5"), -1);
    EXPECT_EQ(feedlookup::positionOf("2", 3), 2);
    EXPECT_EQ(feedlookup::positionOf("3", 3), -1);
    EXPECT_EQ(feedlookup::positionOf("-1", 3), -1);
    // Read modulo 2^32, this value would be 1, a valid index.
    EXPECT_EQ(feedlookup::positionOf("-4294967295", 3), -1);  // no wrap to a valid index
    EXPECT_EQ(feedlookup::positionOf(" 1\t", 3), 1);
    // A value that is no whole number names no position.
    for (const char* value : {"abc", "seven", "x2", "2x", "", "1.5", "nan", "inf"})
        EXPECT_EQ(feedlookup::positionOf(value, 3), -1) << value;
}

// hostCommandValueProblem returns null for an acceptable value and non-null for a quote, a line
// feed, a carriage return or an overlong value. isPoolPathName accepts '/', brackets and ':' but
// rejects an empty name, white space, and the characters ';', '=', '"', braces and ','.
TEST(SharedControlText, HostCommandGuardAndPoolNames) {
    EXPECT_EQ(fontis::hostCommandValueProblem("Lions 3"), nullptr);
    EXPECT_NE(fontis::hostCommandValueProblem("a\"b"), nullptr);
    EXPECT_NE(fontis::hostCommandValueProblem("a\nb"), nullptr);
    EXPECT_NE(fontis::hostCommandValueProblem("a\rb"), nullptr);
    EXPECT_NE(fontis::hostCommandValueProblem(std::string(2000, 'a')), nullptr);

    EXPECT_TRUE(fontis::isPoolPathName("a/b[2]:x"));
    for (const char* bad : {"", "a;b", "a=1", "a b", "a\n", "a\"", "{a}", "a,b"})
        EXPECT_FALSE(fontis::isPoolPathName(bad)) << bad;
    // numberAssignment prints six decimals and ends with ';'. For a name isPoolPathName refuses,
    // it returns an empty optional.
    EXPECT_EQ(*fontis::numberAssignment("lo", 1.5), "lo=1.500000;");
    EXPECT_FALSE(fontis::numberAssignment("lo;x", 1).has_value());

    // The size is 1 without brackets, n for "[n]" and the upper bound for "[a-b]". A space ends
    // the name. An oversized count is clamped to 100000 and a negative one gives 1.
    EXPECT_EQ(fontis::splitSizedFieldName("a").size, 1);
    EXPECT_EQ(fontis::splitSizedFieldName("a[3]").size, 3);
    EXPECT_EQ(fontis::splitSizedFieldName("a[2-5]").size, 5);
    EXPECT_EQ(fontis::splitSizedFieldName("a 4").name, "a");
    EXPECT_EQ(fontis::splitSizedFieldName("a[99999999999]").size, 100000);
    EXPECT_EQ(fontis::splitSizedFieldName("a[-3]").size, 1);
}
