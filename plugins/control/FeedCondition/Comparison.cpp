/*
 * Compares a value text with an argument text as a number, as a text, or as a two- or three-number
 * vector, and decides conditions such as less, between or if from those comparisons. Null texts
 * are read as empty. holds gives -1 for an unknown condition, and compare gives 0 for an unknown
 * format.
 */
#include "Comparison.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "fontis_shared/ValueCompare.h"

namespace feedcondition {

namespace {

int sign(double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

// Up to n leading numbers of the text (missing ones 0).
void readNumbers(const char* text, double* out, int n) {
    const char* p = text;
    for (int i = 0; i < n; ++i) {
        char* end = nullptr;
        // strtod skips leading blanks, so "1 2" read with n 3 gives 1, 2, then 0 once no further
        // number is found.
        out[i] = std::strtod(p, &end);
        if (end == p) {
            for (; i < n; ++i) out[i] = 0;
            return;
        }
        p = end;
    }
}

int compareVectors(const char* value, const char* argument, float precision, int n) {
    double a[3], b[3];
    readNumbers(value, a, n);
    readNumbers(argument, b, n);
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += std::fabs(a[i] - b[i]);
    // The result is only 0 or 1: with precision 0.2 and n 2, "1 2" against "1.1 2.1" sums to 0.2,
    // which is below 0.4, so the result is 0.
    return sum < n * std::fabs(static_cast<double>(precision)) ? 0 : 1;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The next blank-separated word of s from pos; false when none or too long.
bool nextWord(std::string_view s, std::size_t& pos, std::string& word) {
    while (pos < s.size() && isBlank(s[pos])) ++pos;
    const std::size_t start = pos;
    while (pos < s.size() && !isBlank(s[pos])) ++pos;
    if (pos == start || pos - start > kMaxBetweenWord) return false;
    word.assign(s.substr(start, pos - start));
    return true;
}

}  // namespace

int compare(int format, const char* value, const char* argument, float precision) {
    if (!value) value = "";
    if (!argument) argument = "";
    switch (format) {
        case Number: {
            const double d = std::strtod(value, nullptr) - std::strtod(argument, nullptr);
            // A text with no leading number reads as 0. With precision -0.05, "3.02" against "3"
            // gives d 0.02, which is within tolerance, so the result is 0.
            if (precision < 0 && std::fabs(static_cast<double>(precision)) >= std::fabs(d)) return 0;
            return sign(d);
        }
        case Text:
            return fontis::compareText(value, argument);
        case XY:
            return compareVectors(value, argument, precision, 2);
        case XYZ:
            return compareVectors(value, argument, precision, 3);
        default:
            return 0;
    }
}

int holds(int condition, int format, const char* value, const char* argument, float precision) {
    if (!argument) argument = "";
    switch (condition) {
        case Less:
            return compare(format, value, argument, precision) < 0;
        case Greater:
            return compare(format, value, argument, precision) > 0;
        case LessEqual:
            return compare(format, value, argument, precision) <= 0;
        case GreaterEqual:
            return compare(format, value, argument, precision) >= 0;
        case Equal:
            // Precision is negated so that a positive precision becomes Number's tolerance; the
            // vector forms take its absolute value either way.
            return compare(format, value, argument, -precision) == 0;
        case Between: {
            std::string low, high;
            std::size_t pos = 0;
            const std::string_view arg(argument);
            if (!nextWord(arg, pos, low) || !nextWord(arg, pos, high)) return 0;
            // The lower bound is inclusive and the upper one exclusive: with argument "10 20",
            // value 15 holds and value 20 does not.
            return compare(format, value, low.c_str(), precision) >= 0 &&
                   compare(format, value, high.c_str(), precision) < 0;
        }
        case True:
            return 1;
        case False:
            return 0;
        case If:
            // Only the first character counts, so any argument beginning with 0, such as "0.5", is
            // false.
            return argument[0] != '\0' && argument[0] != '0';
        default:
            return -1;
    }
}

}  // namespace feedcondition
