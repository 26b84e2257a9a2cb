/*
 * Maps a field value to one on-flag per child, plus an index that the caller compares to notice a
 * change. Index mode reads an integer with special values for all off and all on. Scale mode maps
 * a number from the data range onto the children. dissolveProgress turns the frames left of a
 * dissolve into a percentage.
 */
#include "Selection.h"

#include <algorithm>
#include <cstdlib>

namespace feedselector {

namespace {

// Turns on child k and, with selectUntil, every child below it. A k below 0 turns nothing on; a k
// at or above the child count turns nothing on, or all with selectUntil.
void onUpTo(Selection& s, int k, bool selectUntil) {
    for (int j = 0; j < static_cast<int>(s.on.size()); ++j) s.on[j] = j == k || (j < k && selectUntil);
}

// Example: range 0..100 with 4 children and x = 30 gives k = 1.2, so child 1. The reversed range
// 100..0 with x = 30 gives 4 * 70 / 100 = 2.8, so child 2. Equal min and max never divide by zero,
// because one of the two early returns always catches x.
int rescaled(const SelectionRule& rule, double x, int n) {
    double lo = rule.dataMin, hi = rule.dataMax;
    const bool reversed = hi < lo;
    if (reversed) std::swap(lo, hi);
    if (x <= lo) return reversed ? n - 1 : 0;
    if (x >= hi) return reversed ? 0 : n - 1;
    const double k = reversed ? n * (hi - x) / (hi - lo) : n * (x - lo) / (hi - lo);
    return std::clamp(static_cast<int>(k), 0, n - 1);
}

}  // namespace

Selection select(const SelectionRule& rule, const char* value, int children) {
    const char* v = value != nullptr ? value : "";
    Selection s;
    // A negative child count gives an empty flag vector.
    s.on.assign(static_cast<std::size_t>(std::max(children, 0)), false);
    if (rule.useScale) {
        s.index = rescaled(rule, std::atof(v), children);
        onUpTo(s, s.index, rule.selectUntil);
        return s;
    }
    // atoi reads a non-numeric value as 0: all off when firstIsOne is set, otherwise child 0.
    const int k = std::atoi(v);
    // All off is -2 when the first child is 0, or 0 when the first child is 1. All flags stay
    // false, and the stored index differs between the two rules.
    if ((!rule.firstIsOne && k == -2) || (rule.firstIsOne && k == 0)) {
        s.index = rule.firstIsOne ? -1 : -2;
        return s;
    }
    if (k == -1) {
        s.on.assign(s.on.size(), true);
        s.index = rule.firstIsOne ? -2 : -1;
        return s;
    }
    // Example: with firstIsOne set, value "3" gives index 2.
    s.index = rule.firstIsOne ? k - 1 : k;
    onUpTo(s, s.index, rule.selectUntil);
    return s;
}

float dissolveProgress(int time, int left) {
    // A non-positive time counts as an already finished dissolve.
    if (time <= 0) return 100.0f;
    const float p = static_cast<float>(time - left) * 100.0f / static_cast<float>(time);
    return std::clamp(p, 0.0f, 100.0f);
}

}  // namespace feedselector
