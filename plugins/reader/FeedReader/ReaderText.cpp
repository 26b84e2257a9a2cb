/*
 * Converts UTF-16 text to answer bytes, as Latin-1 for the kLatin1 code and as UTF-8 for any
 * other, and formats numbers as text: whole values as plain integers, the rest in to_chars'
 * shortest round-trip form.
 */
#include "ReaderText.h"

#include <charconv>
#include <cmath>

#include "fontis_shared/Utf16Text.h"

namespace feedreader {

namespace {

constexpr std::int32_t kLatin1 = 2;

template <typename T>
std::string shortest(T value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // A conversion error gives "0".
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
        // Characters past 0xFF become '?'. A pair such as D83D DE00 gives a single '?' because its
        // low half was skipped.
        out += c <= 0xFF ? static_cast<char>(c) : '?';
    }
    return out;
}

std::string numberText(double value) {
    // Whole numbers within the exact range of a double print without exponent.
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 9007199254740992.0)
        return std::to_string(static_cast<long long>(value));
    return shortest(value);
}

std::string numberText(float value) {
    // Below 2^24 a float holds whole numbers exactly, so 3.0f prints "3" while 1e30f goes to
    // shortest as "1e+30".
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 16777216.0f)
        return std::to_string(static_cast<long long>(value));
    return shortest(value);
}

}  // namespace feedreader
