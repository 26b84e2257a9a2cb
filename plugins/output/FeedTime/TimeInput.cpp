/*
 * Turns field text into ticks on the CivilTime scale, and fills the name lists that FeedTime
 * publishes. inputTicks either hands ISO text to parseIsoTime or reads a count since 1970 in
 * minutes, seconds or milliseconds. A count is scaled, moved past the Unix epoch and optionally
 * shifted by the machine bias, and any overflow gives the epoch itself. applyOffset and
 * relativeDay work on the same tick scale. NameLists::read splits name lists at commas, bars or
 * semicolons and falls back to default names when a list is short.
 */
#include "TimeInput.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "IsoTime.h"
#include "fontis_shared/CivilTime.h"

namespace feedtime {

namespace {

// Indexed by input format 0–2.
constexpr std::int64_t kFormatUnits[] = {fontis::kTicksPerMinute, fontis::kTicksPerSecond, fontis::kTicksPerMs};
// Indexed by the offset unit, in the order of kOffsetUnitEntries.
constexpr std::int64_t kOffsetUnits[] = {fontis::kTicksPerDay, fontis::kTicksPerHour, fontis::kTicksPerMinute,
                                         fontis::kTicksPerSecond, fontis::kTicksPerMs};

// Sunday comes first, matching weekday 0.
constexpr const char* kDefaultDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kDefaultMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};

std::vector<std::string> splitNames(const char* list) {
    std::vector<std::string> names;
    if (list == nullptr) return names;
    std::string_view text(list);
    if (text.size() > static_cast<std::size_t>(kNameListRead)) text = text.substr(0, kNameListRead);
    while (!text.empty()) {
        // Any of ',', '|' or ';' separates names. Empty pieces are dropped, so "a,,b" gives two
        // names.
        const std::size_t at = text.find_first_of(",|;");
        const std::string_view piece = text.substr(0, at);
        if (!piece.empty()) names.emplace_back(piece);
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + 1);
    }
    return names;
}

template <std::size_t N>
void fill(std::array<std::string, N>& out, const char* list, const char* const (&defaults)[N]) {
    const std::vector<std::string> names = splitNames(list);
    // The whole list is used or none of it. With 6 day names all seven defaults are used, and
    // names past N are ignored.
    for (std::size_t i = 0; i < N; ++i) out[i] = names.size() >= N ? names[i] : defaults[i];
}

}  // namespace

std::int64_t inputTicks(const char* text, int format, int zone, int isoZone, std::int64_t biasMinutes) {
    if (format == 3) return parseIsoTime(text, isoZone, biasMinutes);
    // An unknown format is read as minutes.
    if (format < 0 || format > 2) format = 0;
    errno = 0;
    // strtoll stops at the first non-digit, so "12abc" reads 12. Text with no number reads 0,
    // which is the epoch.
    const long long n = std::strtoll(text == nullptr ? "" : text, nullptr, 10);
    std::int64_t t = 0;
    // An out-of-range number, or an overflow while scaling or adding the epoch, gives the epoch.
    if (errno == ERANGE || __builtin_mul_overflow(static_cast<std::int64_t>(n), kFormatUnits[format], &t) ||
        __builtin_add_overflow(t, fontis::kUnixEpochTicks, &t))
        return fontis::kUnixEpochTicks;
    const std::int64_t bias = biasMinutes * fontis::kTicksPerMinute;
    // Zone 1 subtracts the bias and zone 2 adds it. An overflow either way gives the epoch.
    if (zone == 1 && __builtin_sub_overflow(t, bias, &t)) return fontis::kUnixEpochTicks;
    if (zone == 2 && __builtin_add_overflow(t, bias, &t)) return fontis::kUnixEpochTicks;
    return t;
}

std::int64_t applyOffset(std::int64_t t, int unit, std::int64_t offset) {
    if (unit < 0 || unit > 4) unit = 1;
    std::int64_t shift = 0;
    // An overflowing shift saturates, so the sum below saturates instead of wrapping.
    if (__builtin_mul_overflow(offset, kOffsetUnits[unit], &shift)) shift = offset < 0 ? INT64_MIN : INT64_MAX;
    t = fontis::saturatingAdd(t, shift);
    return t < 0 ? 0 : t;
}

int relativeDay(std::int64_t t, std::int64_t today) {
    const std::int64_t d = fontis::saturatingAdd(t, -today);
    std::int64_t days = d / fontis::kTicksPerDay;
    // Rounds toward minus infinity: one tick before midnight today gives -1 (yesterday), not 0.
    if (d % fontis::kTicksPerDay < 0) --days;
    return static_cast<int>(days);
}

void NameLists::read(const char* dayList, const char* monthList, const char* hourList, bool leadingZero) {
    fill(days, dayList, kDefaultDays);
    fill(months, monthList, kDefaultMonths);
    const std::vector<std::string> names = splitNames(hourList);
    for (int h = 0; h < 24; ++h) {
        // Hour names, too, are all or none: fewer than 24 names give generated numbers such as
        // "07" or "7".
        if (names.size() >= 24) {
            hours[h] = names[h];
        } else {
            char text[8];
            std::snprintf(text, sizeof text, leadingZero ? "%02d" : "%d", h);
            hours[h] = text;
        }
    }
}

}  // namespace feedtime
