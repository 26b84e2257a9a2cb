#include "common/ReaderText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>

#include "fontis_shared/Utf16Text.h"

namespace feedreader {

namespace {

constexpr std::int32_t kLatin1 = 2;

template <typename T>
std::string shortest(T value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace

std::string toReaderText(std::u16string_view text, std::int32_t encoding) {
    if (encoding != kLatin1) return fontis::toUtf8(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A surrogate pair is one character outside the range.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) ++i;
        out += c <= 0xFF ? static_cast<char>(c) : '?';
    }
    return out;
}

std::string utf8ToReaderText(std::string_view text, std::int32_t encoding) {
    if (encoding != kLatin1) return std::string(text);
    return toReaderText(fontis::toUtf16(text), encoding);
}

namespace {

// The shortest form of a double that is no whole number but has a few
// decimals (a price, a coordinate, a ratio), found without the general
// search: the first count of decimals j whose rounded scaled value m reads
// back as the double. While |value| * 10^j stays below 2^49, a decimal of j
// places that reads back is the only one and is m, so the first j gives the
// fewest digits; from 0.001 up the plain notation is never longer than the
// exponent form. False (nothing written) for any other double.
bool appendFewDecimals(double value, std::string& out) {
    static constexpr double kPowers[] = {1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7, 1e8,
                                         1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr double kLimit = 562949953421312.0;  // 2^49
    const double a = std::fabs(value);
    if (!(a >= 1e-3)) return false;
    for (std::size_t i = 0; i < std::size(kPowers); ++i) {
        const double scaled = a * kPowers[i];
        if (scaled >= kLimit) return false;
        // Adding a half is exact below 2^49; how a tie goes does not matter.
        const auto m = static_cast<std::uint64_t>(scaled + 0.5);
        // A decimal that reads back lies within 3/16 of the scaled value:
        // farther, no division is needed to rule it out.
        if (std::fabs(scaled - static_cast<double>(m)) >= 0.1875 || static_cast<double>(m) / kPowers[i] != a) continue;
        char digits[24];
        const std::size_t n = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, m).ptr - digits);
        const std::size_t places = i + 1;
        if (std::signbit(value)) out += '-';
        if (n > places) {
            out.append(digits, n - places);
            out += '.';
            out.append(digits + n - places, places);
        } else {
            out += "0.";
            out.append(places - n, '0');
            out.append(digits, n);
        }
        return true;
    }
    return false;
}

}  // namespace

void appendNumberText(double value, std::string& out) {
    // Whole numbers within the exact range of a double print without exponent.
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 9007199254740992.0) {
        char digits[24];
        out.append(digits, std::to_chars(digits, digits + sizeof digits, static_cast<long long>(value)).ptr);
        return;
    }
    if (appendFewDecimals(value, out)) return;
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec == std::errc())
        out.append(buffer, end);
    else
        out += '0';
}

std::string numberText(double value) {
    std::string text;
    appendNumberText(value, text);
    return text;
}

std::string numberText(float value) {
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 16777216.0f)
        return std::to_string(static_cast<long long>(value));
    return shortest(value);
}

std::string decimalText(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::string_view digits = text;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (negative || (!digits.empty() && digits.front() == '+')) digits.remove_prefix(1);
    const std::size_t point = digits.find('.');
    std::string_view whole = digits.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : digits.substr(point + 1);
    const auto allOf = [](std::string_view s, char low, char high) {
        for (char c : s)
            if (c < low || c > high) return false;
        return true;
    };
    if (!whole.empty() && allOf(whole, '0', '9') && allOf(fraction, '0', '9') &&
        (point == std::string_view::npos || !fraction.empty())) {
        if (allOf(fraction, '0', '0')) {
            while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
            return (negative && whole != "0" ? "-" : "") + std::string(whole);
        }
    }
    double value = 0;
    const char* first = text.data() + (!text.empty() && text.front() == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(first, text.data() + text.size(), value);
    if (ec == std::errc() && end == text.data() + text.size()) return numberText(value);
    return std::string(text);
}

bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace feedreader
