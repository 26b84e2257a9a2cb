/*
 * Evaluates a chosen operation on two text operands and returns the result as text. compute reads
 * each operand both as a real and as an integer clamped to int range. Each operation then yields
 * one of three results: a real printed with the context's digits, an integer, or a "1"/"0" flag.
 * Clock and time-code operations instead parse the first operand's colon-separated text. Dividing
 * by zero gives 0 rather than failing, and random draws share one engine seeded at first use.
 */
#include "fontis_shared/MathOperations.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace fontis::math {

namespace {

std::string real(double v, int digits) {
    // Digits outside 0..8 are clamped, so 12 prints 8 decimals. The 400-byte buffer holds any
    // double in %f at that precision, since the largest double has 309 integer digits.
    digits = std::clamp(digits, 0, 8);
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

std::string integer(std::int64_t v) { return std::to_string(v); }

std::string flag(bool on) { return on ? "1" : "0"; }

// Reads a leading integer at p (blanks skipped), clamped; moves p past it.
// False when no digits stood there.
bool takeInt(const char*& p, std::int64_t& out) {
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(p, &end, 10);
    if (end == p) return false;
    // strtoll skips leading blanks and saturates on overflow; the clamp then narrows to int range,
    // so "99999999999" reads as 2147483647.
    out = std::clamp<long long>(v, INT_MIN, INT_MAX);
    p = end;
    return true;
}

bool takeReal(const char*& p, double& out) {
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    if (end == p) return false;
    out = v;
    p = end;
    return true;
}

// "%d:%d:%d.%d": hours, minutes, seconds and milliseconds; missing parts 0.
std::int64_t clockMilliseconds(const char* text) {
    std::int64_t part[4] = {0, 0, 0, 0};
    const char separators[3] = {':', ':', '.'};
    const char* p = text;
    for (int i = 0; i < 4; ++i) {
        if (!takeInt(p, part[i])) break;
        // Parsing stops after the fourth part or at the first missing separator. For example,
        // "1:02:03.5" gives 3600000+120000+3000+5 = 3723005, so ".5" counts as 5 ms, while "90"
        // alone counts as 90 hours.
        if (i == 3 || *p != separators[i]) break;
        ++p;
    }
    return part[0] * 3600000 + part[1] * 60000 + part[2] * 1000 + part[3];
}

// "%d:%d:%f": hours, minutes and real seconds, in milliseconds (+ 0.49 rounds).
double clockMillisecondsReal(const char* text) {
    std::int64_t hours = 0, minutes = 0;
    double seconds = 0;
    const char* p = text;
    // Minutes are read only after a first colon and seconds only after a second one, so "1:30"
    // gives 5400000.49.
    if (takeInt(p, hours) && *p == ':') {
        ++p;
        if (takeInt(p, minutes) && *p == ':') {
            ++p;
            takeReal(p, seconds);
        }
    }
    // For example, "0:0:1.25" gives 1250.49, which truncate in compute turns into 1250.
    return static_cast<double>(hours) * 3600000.0 + static_cast<double>(minutes) * 60000.0 + seconds * 1000.0 + 0.49;
}

// Up to four colon-separated numbers: frames; seconds, frames; minutes,
// seconds, frames; hours, minutes, seconds, frames.
double timeCodeSeconds(const char* text, double refreshValue) {
    double n[4] = {0, 0, 0, 0};
    int count = 0;
    const char* p = text;
    // Reading stops after four numbers or at the first number not followed by a colon. The switch
    // below aligns from the right, so the last number is always frames.
    while (count < 4 && takeReal(p, n[count])) {
        ++count;
        if (*p != ':') break;
        ++p;
    }
    double h = 0, m = 0, s = 0, f = 0;
    switch (count) {
        case 1:
            f = n[0];
            break;
        case 2:
            s = n[0], f = n[1];
            break;
        case 3:
            m = n[0], s = n[1], f = n[2];
            break;
        case 4:
            h = n[0], m = n[1], s = n[2], f = n[3];
            break;
        default:
            break;
    }
    // Frames are scaled by twice refreshValue. For example, "1:10" with refreshValue 0.02 gives 1
    // + 10*2*0.02 = 1.4; text without numbers gives 0.
    return h * 3600 + m * 60 + s + f * 2 * refreshValue;
}

std::int64_t lengthBeforeLineFeeds(const char* text) {
    std::size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == '\n') --n;
    return static_cast<std::int64_t>(n);
}

// A truncation of a real that no 64-bit integer holds is undefined: clamp first.
std::int64_t truncate(double v) {
    // The limit 9.2e18 sits just below the int64 maximum of about 9.223e18, so any value at or
    // beyond it saturates.
    if (std::isnan(v)) return 0;
    if (v >= 9.2e18) return INT64_MAX;
    if (v <= -9.2e18) return INT64_MIN;
    return static_cast<std::int64_t>(v);
}

}  // namespace

int readInt(const char* text) {
    std::int64_t v = 0;
    const char* p = text ? text : "";
    // Null counts as "", and text without leading digits reads as 0.
    takeInt(p, v);
    return static_cast<int>(v);
}

double readReal(const char* text) { return text ? std::strtod(text, nullptr) : 0.0; }

double uniform(double a, double b) {
    // With an infinite or NaN bound, no draw happens. The finite bound is returned, or b when
    // neither bound is finite.
    if (!std::isfinite(a) || !std::isfinite(b)) return std::isfinite(a) ? a : b;
    if (a > b) std::swap(a, b);
    if (a == b) return a;
    static std::mt19937_64 engine{std::random_device{}()};
    // The closed interval [a, b]: draw in [a, next after b).
    std::uniform_real_distribution<double> d(a, std::nextafter(b, INFINITY));
    // The min caps a draw that rounding could push past b.
    return std::min(d(engine), b);
}

std::string compute(Op op, const char* first, const char* second, const Context& c) {
    if (!first) first = "";
    if (!second) second = "";
    const double x = readReal(first), y = readReal(second);
    // Integer operands are clamped to int range but held in 64 bits. So Inc of 2147483647 yields
    // 2147483648, and IntDiv of INT_MIN by -1 does not overflow.
    const std::int64_t i = readInt(first), j = readInt(second);
    const int n = c.digits;
    switch (op) {
        case Op::Add:
            return real(x + y, n);
        case Op::Sub:
            return real(x - y, n);
        case Op::Mul:
            return real(x * y, n);
        case Op::Divide:
            // Real division, integer division and modulo all return 0 for a zero divisor.
            return real(y == 0 ? 0.0 : x / y, n);
        case Op::Pow:
            return real(std::pow(x, y), n);
        case Op::IntDiv:
            return integer(j == 0 ? 0 : i / j);
        case Op::Mod:
            return integer(j == 0 ? 0 : i % j);
        case Op::Inc:
            return integer(i + 1);
        case Op::Dec:
            return integer(i - 1);
        case Op::And:
            return flag(i != 0 && j != 0);
        case Op::Or:
            return flag(i != 0 || j != 0);
        case Op::Xor:
            return flag((i != 0) != (j != 0));
        case Op::Not:
            return flag(i == 0);
        case Op::Nand:
            return flag(!(i != 0 && j != 0));
        case Op::Nor:
            return flag(!(i != 0 || j != 0));
        case Op::Cos:
            return real(std::cos(x), n);
        case Op::Sin:
            return real(std::sin(x), n);
        case Op::Rnd:
            return real(uniform(x, y), n);
        case Op::Abs:
            return real(std::fabs(x), n);
        case Op::Min:
            return real(std::min(x, y), n);
        case Op::Max:
            return real(std::max(x, y), n);
        case Op::Avg:
            return real((x + y) / 2, n);
        case Op::ClockTime:
            return integer(clockMilliseconds(first));
        case Op::ClockTimeReal:
            // The second operand adds real milliseconds before truncation.
            return integer(truncate(clockMillisecondsReal(first) + y));
        case Op::TimeCode:
            return real(timeCodeSeconds(first, c.refreshValue) + y, n);
        case Op::Length:
            // The second operand's integer value is added to the first operand's length.
            return integer(lengthBeforeLineFeeds(first) + j);
        case Op::Zero:
            break;
    }
    // Zero, and any op value not listed, gives "0".
    return "0";
}

}  // namespace fontis::math
