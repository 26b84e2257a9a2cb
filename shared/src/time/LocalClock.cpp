/*
 * Turns the host's millisecond wall clock into local civil time through the C library's time zone,
 * and passes the host's monotonic clock through.
 */
#include "fontis_shared/LocalClock.h"

#include <ctime>

#include "kestra/host_api.h"

namespace fontis {

CivilTime localNow() {
    const std::int64_t ms = kestraHostWallTimeMs();
    std::int64_t seconds = ms / 1000;
    std::int64_t millis = ms % 1000;
    // Floors toward negative infinity so millis stays in 0..999: -1 ms gives seconds -1, millis
    // 999.
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    const std::time_t when = static_cast<std::time_t>(seconds);
    // localtime_r need not look at TZ again: tzset makes it.
    tzset();
    std::tm parts{};
    CivilTime t;
    // If the conversion fails, a default CivilTime is returned.
    if (localtime_r(&when, &parts) == nullptr) return t;
    t.year = parts.tm_year + 1900;
    t.month = parts.tm_mon + 1;
    t.day = parts.tm_mday;
    t.weekday = parts.tm_wday;
    t.hour = parts.tm_hour;
    t.minute = parts.tm_min;
    // A leap second (60) becomes 59, keeping the seconds field within 0..59.
    t.second = parts.tm_sec > 59 ? 59 : parts.tm_sec;
    t.millisecond = static_cast<int>(millis);
    return t;
}

std::int64_t localNowTicks() { return ticksFromCivil(localNow()); }

std::int64_t standardBiasMinutes() {
    tzset();
    // POSIX `timezone` is seconds west of UTC, so UTC-5 gives 300.
    return static_cast<std::int64_t>(timezone) / 60;
}

std::int64_t monotonicMs() { return kestraHostMonotonicMs(); }

}  // namespace fontis
