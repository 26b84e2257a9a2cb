/*
 * Reads numbers from text in two ways. from_chars parses whole words and words at a text's start,
 * while strtod in the C locale parses a number at the start of a C string. Non-finite results are
 * refused or turned into 0, and toFloat clamps values to the float range.
 */
#include "fontis_shared/NumberText.h"

#include <locale.h>
#include <stdlib.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>

namespace fontis {

namespace {

// Reads a number at the start of s; the count of characters used, 0 for none.
std::size_t readNumber(std::string_view s, double& out) {
    std::size_t i = 0;
    // A leading plus is accepted here even though from_chars rejects it, but "+-5" is still
    // refused.
    if (i < s.size() && s[i] == '+') {
        ++i;
        if (i < s.size() && s[i] == '-') return 0;
    }
    double v = 0;
    auto res = std::from_chars(s.data() + i, s.data() + s.size(), v, std::chars_format::general);
    // Overflow, and inf or nan, which from_chars can parse, all count as no number.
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
    // The word must be used up entirely: "12" passes and "12px" does not.
    if (used == 0 || used != word.size()) return false;
    out = v;
    return true;
}

int leadingNumbers(std::string_view text, double* out, int max) {
    int count = 0;
    forEachWord(text, [&](std::string_view word) {
        // A word that is not a whole number, or reaching max, makes this return false to
        // forEachWord.
        if (count >= max || !wholeNumber(word, out[count])) return false;
        ++count;
        return count < max;
    });
    return count;
}

namespace {

// The C locale, made once; numbers never follow the process's locale.
locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

double leadingNumber(const char* text, const char** end) {
    if (end != nullptr) *end = text;
    if (text == nullptr) return 0;
    char* stop = nullptr;
    const locale_t c = cLocale();
    // Without a C locale object this falls back to plain strtod, which follows the process locale.
    const double v = c != static_cast<locale_t>(nullptr) ? strtod_l(text, &stop, c) : std::strtod(text, &stop);
    if (end != nullptr) *end = stop;
    // Only nan becomes 0; infinities and strtod's overflow values pass through.
    return std::isnan(v) ? 0 : v;
}

int scanNumbers(const char* text, double* out, int max) {
    if (text == nullptr) return 0;
    int n = 0;
    const char* at = text;
    while (n < max) {
        const char* stop = nullptr;
        const double v = leadingNumber(at, &stop);
        if (stop == at) break;
        out[n++] = v;
        at = stop;
    }
    return n;
}

float toFloat(double v) {
    if (std::isnan(v)) return 0;
    if (v > FLT_MAX) return FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(v);
}

int readNumberList(std::string_view text, float* out, int max) {
    int n = 0;
    std::size_t i = 0;
    char token[kMaxNumberToken + 1];
    while (n < max) {
        while (i < text.size() && isBlank(text[i])) ++i;
        if (i >= text.size()) break;
        const std::size_t start = i;
        while (i < text.size() && !isBlank(text[i])) ++i;
        // A token longer than kMaxNumberToken is cut to that length before parsing.
        const std::size_t length = i - start < kMaxNumberToken ? i - start : kMaxNumberToken;
        std::memcpy(token, text.data() + start, length);
        token[length] = '\0';
        out[n++] = toFloat(leadingNumber(token));
    }
    return n;
}

}  // namespace fontis
