#pragma once
// Calendar dates and times of day on the tick scale the time plug-ins count
// in: 100-nanosecond ticks since 1601-01-01 00:00:00. Pure arithmetic, no
// zones: a civil time converts to the ticks of the same wall-clock reading.

#include <cstdint>

namespace fontis {

inline constexpr std::int64_t kTicksPerMs = 10000;
inline constexpr std::int64_t kTicksPerSecond = 10000000;
inline constexpr std::int64_t kTicksPerMinute = 600000000;
inline constexpr std::int64_t kTicksPerHour = 36000000000;
inline constexpr std::int64_t kTicksPerDay = 864000000000;
// 1970-01-01 00:00:00 on the tick scale.
inline constexpr std::int64_t kUnixEpochTicks = 116444736000000000;

// The latest year whose every day still fits the tick scale.
inline constexpr int kLastYear = 30827;
inline constexpr int kFirstYear = 1601;

struct CivilTime {
    int year = 1601;
    int month = 1;    // 1-12
    int day = 1;      // 1-31
    int weekday = 1;  // Sunday 0 to Saturday 6 (filled by civilFromTicks, ignored by ticksFromCivil)
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// True for a real date from kFirstYear to kLastYear.
bool isValidDate(int year, int month, int day);
// True when year, month and day form a date and the time of day is in range.
bool isValidCivilTime(const CivilTime& t);

// The ticks of a civil time. The month must be 1-12 and the year within
// kFirstYear..kLastYear; a day past the month's end counts on into the next
// month (31 February is 3 March in a common year).
std::int64_t ticksFromCivil(const CivilTime& t);

// The civil time of a tick count; a negative count reads as 0.
CivilTime civilFromTicks(std::int64_t ticks);

// a + b, or the nearest end of the 64-bit range when the sum does not fit.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b);

}  // namespace fontis
