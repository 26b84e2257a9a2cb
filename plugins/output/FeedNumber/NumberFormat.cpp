#include "NumberFormat.h"

#include <langinfo.h>
#include <locale.h>

#include <cmath>
#include <cstdint>

namespace feednumber {

namespace {

// Below 2^63: the largest double a 64-bit integer holds.
constexpr double kLargestMagnitude = 9223372036854774784.0;
// Below this the value counts as zero for the replacement (a single-precision
// 1e-6, compared in double precision).
constexpr double kZeroLimit = static_cast<double>(0.000001f);

void appendDigits(std::string& out, std::uint64_t v, int width) {
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    for (int i = n; i < width; ++i) out += '0';
    while (n > 0) out += digits[--n];
}

void appendGrouped(std::string& out, std::uint64_t v, char separator) {
    std::uint64_t groups[8];
    int n = 0;
    do {
        groups[n++] = v % 1000;
        v /= 1000;
    } while (v != 0);
    appendDigits(out, groups[--n], 1);
    while (n > 0) {
        out += separator;
        appendDigits(out, groups[--n], 3);
    }
}

}  // namespace

std::string formatNumber(double x, const NumberStyle& style) {
    if (std::isnan(x)) x = 0;
    if (style.replaceZero && std::fabs(x) < kZeroLimit) return std::string(style.replaceZeroText);

    const bool negative = x < 0;
    double m = std::fabs(x);
    if (m > kLargestMagnitude) m = kLargestMagnitude;
    const int places = style.decimalPlaces < 0 ? 0 : (style.decimalPlaces > 6 ? 6 : style.decimalPlaces);
    std::int64_t p = 1;
    for (int i = 0; i < places; ++i) p *= 10;

    std::int64_t whole = static_cast<std::int64_t>(m);
    std::int64_t fraction = static_cast<std::int64_t>((m - static_cast<double>(whole)) * static_cast<double>(p) + 0.5);
    if (fraction >= p) {
        // Rounding carried into the integer part; at the top of the range it stays there.
        if (whole < INT64_MAX) ++whole;
        fraction = 0;
    }

    const bool isZero = whole == 0 && (fraction == 0 || places == 0);
    std::string out;
    out.reserve(style.prefix.size() + style.suffix.size() + 40);
    out += style.prefix;
    if (isZero) {
        if (style.zero == 1) out += '+';
    } else if (negative) {
        if (style.negative == 0) out += '-';
        if (style.negative == 1) out += '(';
    } else if (style.positive == 1) {
        out += '+';
    }
    if (style.useThousands)
        appendGrouped(out, static_cast<std::uint64_t>(whole), style.thousandsChar);
    else
        appendDigits(out, static_cast<std::uint64_t>(whole), 1);
    if (places > 0 && (fraction > 0 || style.forceFraction)) {
        out += style.decimalChar;
        appendDigits(out, static_cast<std::uint64_t>(fraction), places);
    }
    if (negative && !isZero && style.negative == 1) out += ')';
    out += style.suffix;
    return out;
}

SystemSeparators readSystemSeparators() {
    SystemSeparators s;
    // The environment's numeric choice in a locale object of its own: the
    // process's locale is never switched, so no other thread sees a change.
    locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr)) user = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr)) return s;
    const char* decimal = nl_langinfo_l(RADIXCHAR, user);
    const char* thousands = nl_langinfo_l(THOUSEP, user);
    s.decimalComma = decimal != nullptr && decimal[0] == ',';
    // Anything but a point (a blank, an apostrophe, none) counts as a comma.
    s.thousandsComma = thousands == nullptr || thousands[0] != '.';
    freelocale(user);
    return s;
}

const SystemSeparators& systemSeparators() {
    static const SystemSeparators once = readSystemSeparators();
    return once;
}

char separatorChar(int choice, bool systemComma) {
    switch (choice) {
        case kSeparatorPoint:
            return '.';
        case kSeparatorComma:
            return ',';
        default:
            return systemComma ? ',' : '.';
    }
}

}  // namespace feednumber
