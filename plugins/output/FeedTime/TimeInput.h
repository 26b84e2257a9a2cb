#pragma once
// FeedTime's arithmetic without a host: the input value on the tick scale,
// the offset, the relative day and the name lists.

#include <array>
#include <cstdint>
#include <string>

namespace feedtime {

// Longest input text kept, longest name-list text read.
inline constexpr int kInputTextMax = 63;
inline constexpr int kNameListRead = 999;

// The ticks of an input text: a signed decimal count of minutes, seconds or
// milliseconds since 1970 (format 0-2, then the zone rule with the machine's
// standard bias), or ISO 8601 (format 3, with isoZone). A count whose time
// lies outside the tick scale gives 1970-01-01, as a text that cannot be read.
std::int64_t inputTicks(const char* text, int format, int zone, int isoZone, std::int64_t biasMinutes);

// t moved by offset units (0 days, 1 hours, 2 minutes, 3 seconds, 4 ms),
// kept on the scale (at least 0).
std::int64_t applyOffset(std::int64_t t, int unit, std::int64_t offset);

// Whole calendar days from `today` (a local midnight) to t, rounded down.
int relativeDay(std::int64_t t, std::int64_t today);

// The day, month and hour names: lists split at ',', '|' and ';' (empty
// pieces skipped), used when they have enough entries, else the defaults.
struct NameLists {
    std::array<std::string, 7> days;
    std::array<std::string, 12> months;
    std::array<std::string, 24> hours;

    // Lists as the user wrote them (null counts as empty); leadingZero picks
    // "%02d" or "%d" for the default hour names.
    void read(const char* dayList, const char* monthList, const char* hourList, bool leadingZero);
};

}  // namespace feedtime
