/*
 * Converts between calendar date-times and a signed 64-bit tick count from midnight, 1 January
 * 1601, using the std::chrono civil calendar. The validity checks bound the year to
 * kFirstYear..kLastYear and every field to its range. civilFromTicks undoes ticksFromCivil and
 * also fills the weekday. saturatingAdd adds tick counts, clamping instead of overflowing.
 */
#include "fontis_shared/CivilTime.h"

#include <chrono>
#include <limits>

namespace fontis {

namespace {

using namespace std::chrono;

constexpr sys_days kOrigin = sys_days{year{1601} / January / 1};

}  // namespace

bool isValidDate(int y, int m, int d) {
    // The plain range checks run first so the casts to unsigned never see a negative month or day;
    // ok() then rejects days past the month's end, such as 2023-02-29.
    if (y < kFirstYear || y > kLastYear || m < 1 || m > 12 || d < 1 || d > 31) return false;
    return year_month_day{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}}.ok();
}

bool isValidCivilTime(const CivilTime& t) {
    return isValidDate(t.year, t.month, t.day) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 &&
           t.second >= 0 && t.second <= 59 && t.millisecond >= 0 && t.millisecond <= 999;
}

std::int64_t ticksFromCivil(const CivilTime& t) {
    // For a valid year and month a day past the month's end is defined to
    // count on from the first of the month.
    const year_month_day ymd{year{t.year}, month{static_cast<unsigned>(t.month)}, day{static_cast<unsigned>(t.day)}};
    const std::int64_t days = (sys_days{ymd} - kOrigin).count();
    return days * kTicksPerDay + t.hour * kTicksPerHour + t.minute * kTicksPerMinute + t.second * kTicksPerSecond +
           t.millisecond * kTicksPerMs;
}

CivilTime civilFromTicks(std::int64_t ticks) {
    // Negative ticks are clamped to the origin, so the result is never earlier than 1601-01-01
    // 00:00.
    if (ticks < 0) ticks = 0;
    const std::int64_t days = ticks / kTicksPerDay;
    std::int64_t rest = ticks % kTicksPerDay;
    const sys_days date = kOrigin + std::chrono::days{days};
    const year_month_day ymd{date};
    CivilTime t;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    // c_encoding numbers Sunday 0 through Saturday 6.
    t.weekday = static_cast<int>(weekday{date}.c_encoding());
    t.hour = static_cast<int>(rest / kTicksPerHour);
    rest %= kTicksPerHour;
    t.minute = static_cast<int>(rest / kTicksPerMinute);
    rest %= kTicksPerMinute;
    t.second = static_cast<int>(rest / kTicksPerSecond);
    rest %= kTicksPerSecond;
    t.millisecond = static_cast<int>(rest / kTicksPerMs);
    return t;
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // Overflow needs a and b of the same sign, so b's sign tells the direction; for example,
    // INT64_MAX + 1 gives INT64_MAX.
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

}  // namespace fontis
