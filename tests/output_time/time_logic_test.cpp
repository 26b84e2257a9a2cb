// The time plug-ins' arithmetic without a host: civil dates on the tick
// scale, ISO 8601 reading, input counts, the countdown split, the counter
// step and the pool-text writer; and the fuzz target's seed corpus.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "Countdown.h"
#include "Counting.h"
#include "IsoTime.h"
#include "TimeInput.h"
#include "fontis_shared/CivilTime.h"
#include "fontis_shared/PoolText.h"

// The libFuzzer entry point, called directly so the seed corpus and the extra texts below run as
// ordinary test cases; each input is expected to return 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using namespace fontis;

// Builds a CivilTime from its parts, with the time of day defaulting to midnight; fields not set
// here, such as weekday, keep the value CivilTime's own initialisation gives them.
CivilTime civil(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    CivilTime t;
    t.year = y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minute = mi;
    t.second = s;
    t.millisecond = ms;
    return t;
}

// Tick 0 is 1601-01-01, so the scale starts there; dates before it cannot be represented as
// non-negative ticks.
TEST(CivilTime, TicksOfKnownDates) {
    EXPECT_EQ(ticksFromCivil(civil(1601, 1, 1)), 0);
    EXPECT_EQ(ticksFromCivil(civil(1970, 1, 1)), kUnixEpochTicks);
    // The difference within one day is the time of day alone: 23 h 59 min 30 s is 86370 s, plus
    // 250 ms.
    EXPECT_EQ(ticksFromCivil(civil(2024, 2, 29, 23, 59, 30, 250)) - ticksFromCivil(civil(2024, 2, 29)),
              (23 * 3600 + 59 * 60 + 30) * kTicksPerSecond + 250 * kTicksPerMs);
    // A day past the month's end counts on.
    EXPECT_EQ(ticksFromCivil(civil(2023, 2, 31)), ticksFromCivil(civil(2023, 3, 3)));
    // The last day of the scale still fits.
    EXPECT_GT(ticksFromCivil(civil(kLastYear, 12, 31, 23, 59, 59, 999)), 0);
}

// Each date must come back unchanged through ticksFromCivil and civilFromTicks, and its weekday
// must be numbered with Sunday as 0, which makes Monday 1 and Thursday 4.
TEST(CivilTime, RoundTripsAndWeekdays) {
    struct Case {
        CivilTime t;
        int weekday;
    } const cases[] = {
        {civil(1601, 1, 1), 1},                    // a Monday
        {civil(1970, 1, 1), 4},                    // Thursday
        {civil(2000, 2, 29, 12, 30, 15, 999), 2},  // Tuesday, leap day of a century year
        {civil(2024, 2, 28, 12), 3},               // Wednesday
        {civil(2100, 3, 1), 1},                    // 2100 is no leap year
    };
    for (const Case& k : cases) {
        const CivilTime back = civilFromTicks(ticksFromCivil(k.t));
        EXPECT_EQ(back.year, k.t.year);
        EXPECT_EQ(back.month, k.t.month);
        EXPECT_EQ(back.day, k.t.day);
        EXPECT_EQ(back.hour, k.t.hour);
        EXPECT_EQ(back.minute, k.t.minute);
        EXPECT_EQ(back.second, k.t.second);
        EXPECT_EQ(back.millisecond, k.t.millisecond);
        EXPECT_EQ(back.weekday, k.weekday) << k.t.year;
    }
    // Ticks outside the scale are clamped rather than wrapped: a negative count reads as 1601, and
    // the largest 64-bit count reads as year 30828.
    EXPECT_EQ(civilFromTicks(-5).year, 1601);
    EXPECT_EQ(civilFromTicks(std::numeric_limits<std::int64_t>::max()).year, 30828);
}

// A date is valid only if its day exists in that month, with 2024 a leap year and 2023 not, and
// its year lies between 1601 and kLastYear.
TEST(CivilTime, ValidDates) {
    EXPECT_TRUE(isValidDate(2024, 2, 29));
    EXPECT_FALSE(isValidDate(2023, 2, 29));
    EXPECT_FALSE(isValidDate(2024, 4, 31));
    EXPECT_FALSE(isValidDate(2024, 0, 1));
    EXPECT_FALSE(isValidDate(1600, 12, 31));
    EXPECT_FALSE(isValidDate(kLastYear + 1, 1, 1));
}

// With kIsoUtc the zone offset is subtracted, so +01:00 gives base minus one hour; kIsoOriginal
// ignores the offset; kIsoMachine also subtracts the bias in minutes (300 gives five more hours).
// A fraction is cut down to milliseconds, so .9999 gives 999 ms, which is base plus 749 ms. Every
// refused text leaves the result at 1970.
TEST(IsoTime, ReadsAndRefuses) {
    const std::int64_t base = ticksFromCivil(civil(2024, 2, 29, 23, 59, 30, 250));
    struct Case {
        const char* text;
        int zone;
        std::int64_t bias;
        bool ok;
        std::int64_t expected;
    } const cases[] = {
        {"2024-02-29T23:59:30.250+01:00", feedtime::kIsoUtc, 0, true, base - kTicksPerHour},
        {"2024-02-29T23:59:30.250+01:00", feedtime::kIsoOriginal, 0, true, base},
        {"2024-02-29T23:59:30.250+01:00", feedtime::kIsoMachine, 300, true,
         base - kTicksPerHour - 300 * kTicksPerMinute},
        {"2024-02-29T23:59:30.250-00:30", feedtime::kIsoUtc, 0, true, base + 30 * kTicksPerMinute},
        {"2024-02-29T23:59:30.250+2", feedtime::kIsoUtc, 0, true, base - 2 * kTicksPerHour},
        {"2024-02-29T23:59:30.25Z", feedtime::kIsoUtc, 0, true, base},
        {"2024-02-29t23:59:30.2500000", feedtime::kIsoOriginal, 0, true, base},
        {"2024-02-29T23:59:30.250-extra:fields:9", feedtime::kIsoOriginal, 0, true, base},
        {"2024-2-29T23:59:30.250", feedtime::kIsoOriginal, 0, true, base},
        // The fraction is its leading digits: an exponent is not read.
        {"2024-02-29T23:59:30.25e9", feedtime::kIsoOriginal, 0, true, base},
        {"2024-02-29T23:59:30.25E+300", feedtime::kIsoOriginal, 0, true, base},
        {"2024-02-29T23:59:30.9999", feedtime::kIsoOriginal, 0, true, base + 749 * kTicksPerMs},
        {"1-1-1T1:1:1.1e9", feedtime::kIsoUtc, 0, false, kUnixEpochTicks},
        {nullptr, feedtime::kIsoUtc, 0, false, kUnixEpochTicks},
        {"", feedtime::kIsoUtc, 0, false, kUnixEpochTicks},
        {"2024-02-29 23:59:30", feedtime::kIsoUtc, 0, false, kUnixEpochTicks},
        {"2024-02T23:59:30", feedtime::kIsoUtc, 0, false, kUnixEpochTicks},
        {"2024--29T23:59:30", feedtime::kIsoUtc, 0, false, kUnixEpochTicks},
        {"2024-02-29T23:59", feedtime::kIsoUtc, 0, false, kUnixEpochTicks},
        {"2024-02-30T23:59:30", feedtime::kIsoUtc, 0, false, kUnixEpochTicks},
        {"2024-02-29T24:00:00", feedtime::kIsoUtc, 0, false, kUnixEpochTicks},
        {"2024-02-29T23:60:00", feedtime::kIsoUtc, 0, false, kUnixEpochTicks},
        {"1234567890-02-29T23:59:30", feedtime::kIsoUtc, 0, false, kUnixEpochTicks},
        {"2024-02-29T23:59:30+100", feedtime::kIsoUtc, 0, false, kUnixEpochTicks},
        {"-2024-02-29T23:59:30", feedtime::kIsoUtc, 0, false, kUnixEpochTicks},
    };
    for (const Case& k : cases) {
        // The result starts at -1, so the expected 1970 on refused texts shows that readIsoTime
        // writes its fallback even when it returns false.
        std::int64_t t = -1;
        EXPECT_EQ(feedtime::readIsoTime(k.text, k.zone, k.bias, &t), k.ok) << (k.text ? k.text : "(null)");
        EXPECT_EQ(t, k.expected) << (k.text ? k.text : "(null)");
    }
    // Nothing before 1601.
    EXPECT_EQ(feedtime::parseIsoTime("1601-01-01T00:00:00+05:00", feedtime::kIsoUtc, 0), 0);
}

// The second argument picks the unit of the count: 0 gives minutes and 2 gives milliseconds. An
// empty or null text reads as 0. A third argument of 1 or 2 applies the bias of -60 minutes with
// opposite signs, giving plus one hour or minus one hour.
TEST(TimeInput, CountsZonesAndRangeChecks) {
    EXPECT_EQ(feedtime::inputTicks("0", 1, 0, 0, 0), kUnixEpochTicks);
    EXPECT_EQ(feedtime::inputTicks("2", 0, 0, 0, 0), kUnixEpochTicks + 2 * kTicksPerMinute);
    EXPECT_EQ(feedtime::inputTicks("-3", 2, 0, 0, 0), kUnixEpochTicks - 3 * kTicksPerMs);
    EXPECT_EQ(feedtime::inputTicks("", 1, 0, 0, 0), kUnixEpochTicks);
    EXPECT_EQ(feedtime::inputTicks(nullptr, 1, 0, 0, 0), kUnixEpochTicks);
    EXPECT_EQ(feedtime::inputTicks("0", 1, 1, 0, -60), kUnixEpochTicks + kTicksPerHour);
    EXPECT_EQ(feedtime::inputTicks("0", 1, 2, 0, -60), kUnixEpochTicks - kTicksPerHour);
    // Counts whose time does not fit the scale read as 1970.
    EXPECT_EQ(feedtime::inputTicks("15372286728", 0, 0, 0, 0), kUnixEpochTicks);
    EXPECT_EQ(feedtime::inputTicks("-9223372036854775808", 2, 0, 0, 0), kUnixEpochTicks);
    EXPECT_EQ(feedtime::inputTicks("99999999999999999999", 1, 0, 0, 0), kUnixEpochTicks);
    // The largest count of minutes that fits does.
    EXPECT_GT(feedtime::inputTicks("15000000000", 0, 0, 0, 0), kUnixEpochTicks);
}

// A unit of 0 adds days and a unit of 4 adds milliseconds. The result is clamped at 0 and at the
// largest 64-bit value instead of overflowing.
TEST(TimeInput, OffsetsAndRelativeDays) {
    const std::int64_t noon = ticksFromCivil(civil(2024, 2, 28, 12));
    const std::int64_t today = ticksFromCivil(civil(2024, 2, 28));
    EXPECT_EQ(feedtime::applyOffset(noon, 0, 1), noon + kTicksPerDay);
    EXPECT_EQ(feedtime::applyOffset(noon, 4, -500), noon - 500 * kTicksPerMs);
    EXPECT_EQ(feedtime::applyOffset(10, 0, -999999), 0);
    EXPECT_EQ(feedtime::applyOffset(std::numeric_limits<std::int64_t>::max(), 0, 999999),
              std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(feedtime::relativeDay(noon, today), 0);
    EXPECT_EQ(feedtime::relativeDay(today - 1, today), -1);
    // relativeDay rounds down to whole days: exactly one day before today is -1, and one tick
    // earlier than that is already -2.
    EXPECT_EQ(feedtime::relativeDay(today - kTicksPerDay, today), -1);
    EXPECT_EQ(feedtime::relativeDay(today - kTicksPerDay - 1, today), -2);
    EXPECT_EQ(feedtime::relativeDay(today + kTicksPerDay, today), 1);
}

// A day list must give seven non-empty pieces, and any list that falls short is replaced as a
// whole by the defaults. "a,b|c;d,e,f" splits on commas only, into four pieces, so the day names
// stay Sunday through Saturday. The fourth argument pads hours to two digits ("07" against "7").
TEST(TimeInput, NameListsFallBackAsAWhole) {
    feedtime::NameLists names;
    names.read("a,b|c;d,e,f", "1,2,3,4,5,6,7,8,9,10,11,12,13", nullptr, true);
    EXPECT_EQ(names.days[0], "Sunday");
    EXPECT_EQ(names.days[6], "Saturday");
    EXPECT_EQ(names.months[11], "12");
    EXPECT_EQ(names.hours[7], "07");
    // The eight non-empty pieces are enough for seven days, so the list is taken; the empty month
    // and hour lists fall back to the default names.
    names.read("a,,b,c,d,e,f,g", "", "", false);
    EXPECT_EQ(names.days[1], "b");  // empty pieces do not count
    EXPECT_EQ(names.months[0], "January");
    EXPECT_EQ(names.hours[7], "7");
    // Only the first 999 characters are read.
    std::string longList(995, 'x');
    longList += ",a,b,c,d,e,f";
    names.read(longList.c_str(), nullptr, nullptr, false);
    EXPECT_EQ(names.days[0], "Sunday");
}

// sign is 1 while now is before the target and -1 at the target or after it. The distance is cut,
// not rounded, into whole seconds and tenths: 950 ms gives 9 tenths and 0 s, and 1250 ms after the
// target gives 1 s and 2 tenths.
TEST(Countdown, SplitsTheDistance) {
    const std::int64_t target = ticksFromCivil(civil(2024, 3, 1));
    struct Case {
        std::int64_t now;
        int sign;
        std::int64_t total;
        int tenths, seconds, minutes, hours;
        std::int64_t days;
    } const cases[] = {
        {target - kTicksPerSecond, 1, 1, 0, 1, 0, 0, 0},
        {target - 950 * kTicksPerMs, 1, 0, 9, 0, 0, 0, 0},
        {target - 50 * kTicksPerMs, 1, 0, 0, 0, 0, 0, 0},
        {target, -1, 0, 0, 0, 0, 0, 0},
        {target + 1250 * kTicksPerMs, -1, 1, 2, 1, 0, 0, 0},
        {target - (2 * kTicksPerDay + 3 * kTicksPerHour + 4 * kTicksPerMinute + 5 * kTicksPerSecond), 1,
         2 * 86400 + 3 * 3600 + 4 * 60 + 5, 0, 5, 4, 3, 2},
    };
    for (const Case& k : cases) {
        const feedcountdown::CountdownParts c = feedcountdown::splitCountdown(target, k.now);
        EXPECT_EQ(c.sign, k.sign);
        EXPECT_EQ(c.totalSeconds, k.total);
        EXPECT_EQ(c.tenths, k.tenths);
        EXPECT_EQ(c.seconds, k.seconds);
        EXPECT_EQ(c.minutes, k.minutes);
        EXPECT_EQ(c.hours, k.hours);
        EXPECT_EQ(c.days, k.days);
        EXPECT_EQ(c.totalMinutes, k.total / 60);
        EXPECT_EQ(c.totalHours, k.total / 3600);
    }
}

// 35999997952 is a multiple of 4096, the spacing of floats near 2^35, so the expected value
// carries single-precision rounding; an offset of 999999 must still come out positive.
TEST(Countdown, TargetOffsetsInSinglePrecision) {
    EXPECT_EQ(feedcountdown::targetOffsetTicks(1, 0), 35999997952);
    EXPECT_EQ(feedcountdown::targetOffsetTicks(1, 1), 600000000);
    EXPECT_EQ(feedcountdown::targetOffsetTicks(1, 2), 10000000);
    EXPECT_EQ(feedcountdown::targetOffsetTicks(-2, 1), -1200000000);
    EXPECT_GT(feedcountdown::targetOffsetTicks(999999, 0), 0);
}

// Each call moves the count by one step from its previous value, starting at 0. A step past `to`
// wraps back to `from`, "reset" in any case returns the count to `from`, and a step of 0 holds the
// count at `from`. Counting down works the same way: with the range 10..0, the counts run 10, 5, 0
// and then 10 again.
TEST(Counting, StepsWrapsAndResets) {
    struct Case {
        std::int32_t from, to, step;
        std::vector<const char*> values;
        std::vector<std::int32_t> counts;
    } const cases[] = {
        {0, 3, 1, {"a", "a", "a", "a", "a", "reset", "ReSeT", "x"}, {1, 2, 3, 0, 1, 0, 0, 1}},
        {10, 0, 5, {"a", "a", "a", "a"}, {10, 5, 0, 10}},
        {5, 8, 0, {"a", "a"}, {5, 5}},
        {-3, -1, 2, {"a", "a", "a"}, {-3, -1, -3}},
        // Near the ends of a 32-bit integer the step never overflows.
        {2147483600, 2147483647, 100000, {"a", "a"}, {2147483600, 2147483600}},
        {-2147483647, 2147483647, 100000, {nullptr}, {100000}},
        {-2147483600, -2147483647, 100000, {"a", "a"}, {-2147483600, -2147483600}},
    };
    for (const auto& k : cases) {
        std::int32_t count = 0;
        for (std::size_t i = 0; i < k.values.size(); ++i) {
            // The wrap is decided without forming count plus step in 32 bits: 2147483600 plus
            // 100000 would overflow, yet the count goes back to `from`. A null value counts as a
            // step, so 0 becomes 100000.
            count = feedcounter::nextCount(count, k.values[i], k.from, k.to, k.step);
            EXPECT_EQ(count, k.counts[i]) << k.from << ".." << k.to << " step " << k.step << " value " << i;
        }
    }
}

// Each assignment is written as path="" value ""; and a refused path adds nothing to the text.
// Paths that are empty, hold separators, quotes, braces, commas, control characters or a leading
// '#', or run to 512 characters, are all refused.
TEST(PoolText, PathsAndQuotedValues) {
    std::string out;
    EXPECT_TRUE(appendAssignment(out, "Match/score", "12"));
    EXPECT_TRUE(appendAssignment(out, "teams[1]", "a;b=c"));
    EXPECT_EQ(out, "Match/score=\"\"12\"\";teams[1]=\"\"a;b=c\"\";");
    for (const char* path : {"", "a;b", "a=b", "a\"b", "a{b", "a}", "a,b", "# note", "a\nb", "a\x7f"}) {
        EXPECT_FALSE(appendAssignment(out, path, "1")) << path;
        EXPECT_FALSE(isAssignablePath(path)) << path;
    }
    EXPECT_FALSE(isAssignablePath(std::string(512, 'a')));
    EXPECT_EQ(out, "Match/score=\"\"12\"\";teams[1]=\"\"a;b=c\"\";");
    // A double quote right after another one turns into an apostrophe, so no
    // value can end its quoted stretch early; a quote at either end is kept.
    out.clear();
    // "a\"\"b" comes out as a"'b, while single quotes at the start or end of a value pass through
    // unchanged.
    for (const char* value : {"a\"\"b", "\"a", "a\""}) EXPECT_TRUE(appendAssignment(out, "x", value)) << value;
    EXPECT_EQ(out, "x=\"\"a\"'b\"\";x=\"\"\"a\"\";x=\"\"a\"\"\";");
}

// ISO_TIME_CORPUS is a directory supplied by the build. Each file in it is fed whole to the fuzz
// entry point, and the directory must not be empty.
TEST(IsoTimeFuzzTarget, SeedCorpusAndHostileTexts) {
    namespace fs = std::filesystem;
    int seeds = 0;
    for (const auto& entry : fs::directory_iterator(ISO_TIME_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(data.data()), data.size()), 0);
        ++seeds;
    }
    EXPECT_GT(seeds, 0);
    // Hostile texts: long runs of separators, a 200-digit field, embedded NUL bytes, and a date
    // with every field out of range and an overlong fraction.
    for (const std::string& text :
         {std::string(1000, 'T'), std::string(1000, ':'), std::string("T") + std::string(200, '9'),
          std::string("\0T\0", 3), std::string("9999-99-99T99:99:99.99999999999999999")}) {
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 0);
    }
}

}  // namespace
