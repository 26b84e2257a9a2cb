/*
 * Implements FeedLookup's two position searches: a numeric not-above search over keys and a strict
 * whole-number position parse.
 */
#include "FindUntil.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "fontis_shared/NumberText.h"

namespace feedlookup {

int findUntil(int count, const std::function<const char*(int)>& key, const char* value) {
    if (count <= 0) return -1;
    // Text that isn't a number reads as 0 through strtod, for the value and for each key alike.
    const double v = std::strtod(value ? value : "", nullptr);
    int best = 0;
    double bestKey = 0;
    bool haveBest = false;
    for (int i = 0; i < count; ++i) {
        const char* k = key(i);
        const double n = std::strtod(k ? k : "", nullptr);
        // Keys above the value are skipped; among the rest the largest wins, the first of equal
        // ones kept. Example: keys 10, 20, 30 and value 25 give position 1.
        if (n > v) continue;
        if (!haveBest || n > bestKey) {
            best = i;
            bestKey = n;
            haveBest = true;
        }
    }
    // If every key is above the value, best stays 0, so position 0 is returned, not -1.
    return best;
}

int positionOf(const char* value, int count) {
    std::string_view text = value != nullptr ? value : "";
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    double v = 0;
    // "seven", "x2" or nothing name no position (atoi would read them as 0).
    if (!fontis::wholeNumber(text, v) || v != std::floor(v) || v < 0 || v >= count) return -1;
    return static_cast<int>(v);
}

}  // namespace feedlookup
