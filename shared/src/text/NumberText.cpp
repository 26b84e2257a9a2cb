#include "fontis_shared/NumberText.h"

#include <charconv>
#include <cmath>

namespace fontis_shared {

namespace {

// Reads a number at the start of s; the count of characters used, 0 for none.
std::size_t readNumber(std::string_view s, double& out) {
    std::size_t i = 0;
    if (i < s.size() && s[i] == '+') {
        ++i;
        if (i < s.size() && s[i] == '-') return 0;
    }
    double v = 0;
    auto res = std::from_chars(s.data() + i, s.data() + s.size(), v, std::chars_format::general);
    if (res.ec != std::errc() || !std::isfinite(v)) return 0;
    out = v;
    return static_cast<std::size_t>(res.ptr - s.data());
}

}  // namespace

bool leadingNumber(std::string_view text, double& out) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    return readNumber(text.substr(i), out) > 0;
}

bool wholeNumber(std::string_view word, double& out) {
    double v = 0;
    const std::size_t used = readNumber(word, v);
    if (used == 0 || used != word.size()) return false;
    out = v;
    return true;
}

int leadingNumbers(std::string_view text, double* out, int max) {
    int count = 0;
    forEachWord(text, [&](std::string_view word) {
        if (count >= max || !wholeNumber(word, out[count])) return false;
        ++count;
        return count < max;
    });
    return count;
}

}  // namespace fontis_shared
