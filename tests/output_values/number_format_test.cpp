// Number formatting, the locale-free number readers and the system
// separators, without a host.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "NumberFormat.h"
#include "fontis_shared/NumberText.h"
#include "test_support/machine_skip.h"

using feednumber::formatNumber;
using feednumber::NumberStyle;

namespace {

// One row of a table-driven check: `what` is streamed into the failure message so a failing row
// can be told apart, `x` is the input, and `expected` is the exact text `formatNumber` must
// return.
struct FormatCase {
    const char* what;
    double x;
    NumberStyle style;
    const char* expected;
};

// Sets only the place count and whether a whole number still shows its zeros; every other field
// keeps what `NumberStyle`'s default construction gives, which the plain rows below rely on.
NumberStyle places(int n, bool force = false) {
    NumberStyle s;
    s.decimalPlaces = n;
    s.forceFraction = force;
    return s;
}
// Grouping style whose decimal and thousands characters are passed separately, so the same number
// can be checked with the two characters swapped.
NumberStyle grouped(int n, char decimal, char thousands) {
    NumberStyle s = places(n);
    s.useThousands = true;
    s.decimalChar = decimal;
    s.thousandsChar = thousands;
    return s;
}
// The three integers pick display choices; per the table, negative 0 gives a minus, 1 brackets and
// 2 bare digits, positive 1 adds a plus, and zero 1 shows a zero as "+0".
NumberStyle with(NumberStyle s, int negative, int positive, int zero) {
    s.negative = negative;
    s.positive = positive;
    s.zero = zero;
    return s;
}
// Per the table, the replacement text stands in for the whole output, prefix and suffix included.
NumberStyle replacing(NumberStyle s, const char* text) {
    s.replaceZero = true;
    s.replaceZeroText = text;
    return s;
}
NumberStyle affixed(NumberStyle s, const char* prefix, const char* suffix) {
    s.prefix = prefix;
    s.suffix = suffix;
    return s;
}

// Worked cases: 0.999 at two places carries to 1 and drops the fraction unless it is forced
// ("1.00"). Replacement depends on the raw value, not the rounded text: 0.0000005 is replaced, but
// 0.004 still shows "0". Inputs beyond the 64-bit range, and infinity, print 9223372036854774784,
// the largest double below 2^63, while NaN prints as zero.
TEST(NumberFormat, EdgeCases) {
    const FormatCase cases[] = {
        {"grouped with comma", 1234567.891, grouped(2, '.', ','), "1,234,567.89"},
        {"grouped with point", 1234567.891, grouped(2, ',', '.'), "1.234.567,89"},
        {"inner group keeps zeros", 1000005, grouped(0, '.', ','), "1,000,005"},
        {"one group", 999, grouped(0, '.', ','), "999"},
        {"zero grouped", 0, grouped(0, '.', ','), "0"},
        {"carry clears the fraction", 0.999, places(2), "1"},
        {"carry with forced fraction", 0.999, places(2, true), "1.00"},
        {"fraction shown", 2.5, places(2), "2.50"},
        {"whole number", 2.0, places(2), "2"},
        {"whole number forced", 2.0, places(2, true), "2.00"},
        {"leading zeros of the fraction", 3.05, places(2), "3.05"},
        {"half rounds up", 0.125, places(2), "0.13"},
        {"no places rounds half up", 2.5, places(0), "3"},
        {"six places", 2.1234567, places(6), "2.123457"},
        {"negative in brackets", -5, with(places(0), 1, 0, 0), "(5)"},
        {"negative plain", -5, with(places(0), 2, 0, 0), "5"},
        {"negative with minus", -5.25, with(places(1), 0, 0, 0), "-5.3"},
        {"negative rounding to zero", -0.3, places(0), "0"},
        {"negative rounding to zero, plus", -0.3, with(places(0), 0, 0, 1), "+0"},
        {"negative fraction kept", -0.3, places(1), "-0.3"},
        {"positive with plus", 7, with(places(0), 0, 1, 0), "+7"},
        {"zero with plus", 0, with(places(2), 0, 1, 1), "+0"},
        {"replacement below the limit", 0.0000005, replacing(places(0), "-"), "-"},
        {"replacement drops prefix and suffix", 0, affixed(replacing(places(0), "n/a"), "$", "!"), "n/a"},
        {"no replacement for a rounded zero", 0.004, replacing(places(0), "-"), "0"},
        {"prefix encloses the sign", -5, affixed(places(0), "$", ""), "$-5"},
        {"prefix and brackets", -5, affixed(with(places(0), 1, 0, 0), "$", " pts"), "$(5) pts"},
        {"beyond the 64-bit range", 1e300, places(0), "9223372036854774784"},
        {"beyond the range, negative", -1e300, places(2), "-9223372036854774784"},
        {"infinity", INFINITY, grouped(0, '.', ','), "9,223,372,036,854,774,784"},
        {"not a number", NAN, places(2, true), "0.00"},
    };
    // Each row's label is streamed after the comparison, so a failing row names itself.
    for (const FormatCase& c : cases) EXPECT_EQ(formatNumber(c.x, c.style), c.expected) << c.what;
}

// A 200-character prefix and suffix must come back whole, not cut short, around a grouped
// six-place number.
TEST(NumberFormat, LongPrefixAndSuffixAreKeptWhole) {
    const std::string prefix(200, 'p'), suffix(200, 's');
    NumberStyle s = grouped(6, '.', ',');
    s.prefix = prefix;
    s.suffix = suffix;
    const std::string text = formatNumber(-123456789.123456, s);
    EXPECT_EQ(text, prefix + "-123,456,789.123456" + suffix);
}

// Point and Comma ignore the flag; System returns ',' when the flag is true and '.' when it is
// false.
TEST(NumberFormat, SeparatorChoices) {
    EXPECT_EQ(feednumber::separatorChar(feednumber::kSeparatorPoint, true), '.');
    EXPECT_EQ(feednumber::separatorChar(feednumber::kSeparatorComma, false), ',');
    EXPECT_EQ(feednumber::separatorChar(feednumber::kSeparatorSystem, true), ',');
    EXPECT_EQ(feednumber::separatorChar(feednumber::kSeparatorSystem, false), '.');
}

// The environment's numeric format, read without switching the process's
// locale. A German locale is compiled into the test folder when localedef
// can; otherwise only the C locale is checked.
TEST(NumberFormat, SystemSeparatorsFollowTheEnvironment) {
    // Forcing the C locale first makes the first reading independent of the environment the test
    // was started in.
    setenv("LC_ALL", "C", 1);
    feednumber::SystemSeparators c = feednumber::readSystemSeparators();
    EXPECT_FALSE(c.decimalComma);
    EXPECT_TRUE(c.thousandsComma);  // no separator counts as a comma

    const std::filesystem::path dir = std::filesystem::current_path() / "locales";
    std::filesystem::create_directories(dir);
    const std::string make = "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    // The German half needs a compiled locale, so the test is skipped on machines where localedef
    // fails.
    if (std::system(make.c_str()) != 0) MACHINE_SKIP() << "no localedef for de_DE (the package locales)";
    // LOCPATH must point at the compiled folder before LC_ALL names the locale, so the C library
    // can find it.
    setenv("LOCPATH", dir.c_str(), 1);
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    feednumber::SystemSeparators de = feednumber::readSystemSeparators();
    EXPECT_TRUE(de.decimalComma);
    EXPECT_FALSE(de.thousandsComma);  // "."
    // Numbers are still read with a decimal point.
    EXPECT_EQ(fontis::leadingNumber("2.5"), 2.5);
    // Restores the C locale and default locale path so later tests see the same environment the
    // first reading did.
    unsetenv("LOCPATH");
    setenv("LC_ALL", "C", 1);
}

// `consumed` counts characters up to where reading stopped. Leading blanks count ("  -1.5e2x"
// consumes 8), a comma ends a number ("1,5" reads 1), "nan" consumes 3 but yields 0, overflow
// yields HUGE_VAL, and a lone "-" consumes nothing.
TEST(NumberText, LeadingNumber) {
    const struct {
        const char* text;
        double value;
        int consumed;
    } cases[] = {
        {"42", 42, 2},  {"  -1.5e2x", -150, 8}, {"+3", 3, 2},      {"abc", 0, 0},          {"", 0, 0},  {"nan", 0, 3},
        {".5", 0.5, 2}, {"1,5", 1, 1},          {"0.5px", 0.5, 3}, {"1e999", HUGE_VAL, 5}, {"-", 0, 0},
    };
    for (const auto& c : cases) {
        const char* end = nullptr;
        EXPECT_EQ(fontis::leadingNumber(c.text, &end), c.value) << c.text;
        EXPECT_EQ(end - c.text, c.consumed) << c.text;
    }
    // A null text reads as 0 when no end pointer is asked for.
    EXPECT_EQ(fontis::leadingNumber(nullptr), 0);
}

// Returns how many numbers were stored; slots after the first non-number keep their old value (the
// 9s), so callers must use the count.
TEST(NumberText, ScanStopsAtTheFirstTextThatIsNoNumber) {
    double v[4] = {9, 9, 9, 9};
    EXPECT_EQ(fontis::scanNumbers("1 2 x 3", v, 4), 2);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(v[2], 9);
    // Newlines and tabs also separate numbers, and reading stops at the capacity of 4, so the 9 is
    // never read and v[3] holds 8.
    EXPECT_EQ(fontis::scanNumbers("\t5\n6 7 8 9", v, 4), 4);
    EXPECT_EQ(v[3], 8);
    EXPECT_EQ(fontis::scanNumbers("x1", v, 4), 0);
    EXPECT_EQ(fontis::scanNumbers(nullptr, v, 4), 0);
}

// Unlike `scanNumbers`, a token that is no number still takes a slot (reading 0) and reading
// continues; the count is capped at the capacity, and blank text gives 0.
TEST(NumberText, NumberListsSplitAtBlanksAndTabs) {
    float v[5] = {};
    EXPECT_EQ(fontis::readNumberList("  1\t2  abc 4.5", v, 5), 4);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(v[2], 0);  // a token that is no number reads 0
    EXPECT_EQ(v[3], 4.5f);
    EXPECT_EQ(fontis::readNumberList("1 2 3 4 5 6 7", v, 5), 5);
    EXPECT_EQ(fontis::readNumberList("", v, 5), 0);
    EXPECT_EQ(fontis::readNumberList(" \t ", v, 5), 0);
    // Beyond the float range: the largest float.
    EXPECT_EQ(fontis::readNumberList("1e300 -1e300", v, 5), 2);
    EXPECT_EQ(v[0], FLT_MAX);
    EXPECT_EQ(v[1], -FLT_MAX);
}

TEST(NumberText, LongTokensAreReadFromTheirStart) {
    // 207 digits read as one number; the rest of a longer token is not read.
    std::string token = "1" + std::string(206, '0') + "123456789";
    float v[2] = {};
    // The first token overflows float and clamps to FLT_MAX, yet the whole token is skipped, so
    // the next value, 7, is still read.
    EXPECT_EQ(fontis::readNumberList(token + " 7", v, 2), 2);
    EXPECT_EQ(v[0], FLT_MAX);
    EXPECT_EQ(v[1], 7);
    // 300 zeros then a 5: only the leading 207 characters are read, so the value is 0 while the
    // count is still 1.
    token = std::string(300, '0') + "5";
    EXPECT_EQ(fontis::readNumberList(token, v, 2), 1);
    EXPECT_EQ(v[0], 0);  // the 5 lies beyond the first 207 characters
}

}  // namespace
