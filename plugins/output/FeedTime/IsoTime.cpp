#include "IsoTime.h"

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "fontis_shared/CivilTime.h"

namespace feedtime {

namespace {

using fontis::kTicksPerHour;
using fontis::kTicksPerMinute;

// The first `most` pieces of text split at `separator` (the last piece ends at
// the next separator too: extra fields are ignored).
std::vector<std::string_view> splitFields(std::string_view text, char separator, std::size_t most) {
    std::vector<std::string_view> fields;
    while (fields.size() < most) {
        const std::size_t at = text.find(separator);
        fields.push_back(text.substr(0, at));
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + 1);
    }
    return fields;
}

bool allNonEmpty(const std::vector<std::string_view>& fields, std::size_t count) {
    if (fields.size() < count) return false;
    for (std::size_t i = 0; i < count; ++i)
        if (fields[i].empty()) return false;
    return true;
}

// The leading decimal number of a field, read as C's number reading does:
// blanks, an optional sign, then digits up to the first other character
// (none reads as 0). More than nine digits are refused.
bool leadingNumber(std::string_view s, int& out) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int value = 0;
    int digits = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        if (++digits > 9) return false;
        value = value * 10 + (s[i] - '0');
    }
    out = negative ? -value : value;
    return true;
}

// "0." and the fraction's leading digits read as a number, in milliseconds
// rounded half up. Only digits are read: an exponent ("1e9") would make the
// number as large as the text likes, past what an int holds.
int fractionMilliseconds(std::string_view fraction) {
    if (fraction.size() > static_cast<std::size_t>(kIsoFractionMax)) fraction = fraction.substr(0, kIsoFractionMax);
    std::size_t digits = 0;
    while (digits < fraction.size() && fraction[digits] >= '0' && fraction[digits] <= '9') ++digits;
    const std::string number = "0." + std::string(fraction.substr(0, digits));
    double value = 0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    const int ms = static_cast<int>(value * 1000 + 0.5);
    return ms > 999 ? 999 : ms;
}

}  // namespace

bool readIsoTime(const char* text, int zone, std::int64_t biasMinutes, std::int64_t* ticks) {
    *ticks = fontis::kUnixEpochTicks;
    if (text == nullptr || *text == '\0') return false;
    std::string_view work(text);
    if (work.size() > static_cast<std::size_t>(kIsoTextMax)) work = work.substr(0, kIsoTextMax);

    std::size_t cut = work.find('T');
    if (cut == std::string_view::npos) cut = work.find('t');
    if (cut == std::string_view::npos) return false;
    const std::string_view datePart = work.substr(0, cut);
    std::string_view timePart = work.substr(cut + 1);

    std::string_view offsetPart;
    int offsetSign = 0;
    if (zone == kIsoMachine || zone == kIsoUtc) {
        std::size_t at = timePart.find('+');
        offsetSign = -1;
        if (at == std::string_view::npos) {
            at = timePart.find('-');
            offsetSign = 1;
        }
        if (at != std::string_view::npos) {
            offsetPart = timePart.substr(at + 1);
            timePart = timePart.substr(0, at);
        } else {
            offsetSign = 0;
        }
    }

    const auto date = splitFields(datePart, '-', 3);
    const auto time = splitFields(timePart, ':', 3);
    if (!allNonEmpty(date, 3) || !allNonEmpty(time, 3)) return false;

    fontis::CivilTime t;
    const auto seconds = splitFields(time[2], '.', 2);
    if (!leadingNumber(date[0], t.year) || !leadingNumber(date[1], t.month) || !leadingNumber(date[2], t.day) ||
        !leadingNumber(time[0], t.hour) || !leadingNumber(time[1], t.minute) || !leadingNumber(seconds[0], t.second))
        return false;
    t.millisecond = seconds.size() > 1 ? fractionMilliseconds(seconds[1]) : 0;
    if (!fontis::isValidCivilTime(t)) return false;
    std::int64_t result = fontis::ticksFromCivil(t);

    if (offsetSign != 0) {
        const auto parts = splitFields(offsetPart, ':', 2);
        int hours = 0;
        int minutes = 0;
        if (!leadingNumber(parts[0], hours) || (parts.size() > 1 && !leadingNumber(parts[1], minutes))) return false;
        // A zone is at most a day away; larger numbers are no offset.
        if (hours < -99 || hours > 99 || minutes < -99 || minutes > 99) return false;
        result += offsetSign * (hours * kTicksPerHour + minutes * kTicksPerMinute);
    }
    if (zone == kIsoMachine) result -= biasMinutes * kTicksPerMinute;
    if (result < 0) result = 0;
    *ticks = result;
    return true;
}

std::int64_t parseIsoTime(const char* text, int zone, std::int64_t biasMinutes) {
    std::int64_t ticks = 0;
    readIsoTime(text, zone, biasMinutes, &ticks);
    return ticks;
}

}  // namespace feedtime
