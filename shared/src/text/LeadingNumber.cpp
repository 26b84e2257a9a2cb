/*
 * Turns the leading decimal integer of a text, or a double, into an int, saturating at INT_MIN and
 * INT_MAX instead of overflowing.
 */
#include "fontis_shared/LeadingNumber.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace fontis {

int leadingInt(const char* text) {
    if (text == nullptr) return 0;
    // errno is restored so that a range error set by strtoll does not reach callers.
    const int saved = errno;
    const long long v = std::strtoll(text, nullptr, 10);
    errno = saved;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

int truncatedInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace fontis
