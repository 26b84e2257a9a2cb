#include "FindUntil.h"

#include <cstdlib>

#include "fontis_shared/MathOperations.h"

namespace feedlookup {

int findUntil(int count, const std::function<const char*(int)>& key, const char* value) {
    if (count <= 0) return -1;
    const double v = std::strtod(value ? value : "", nullptr);
    int best = 0;
    double bestKey = 0;
    bool haveBest = false;
    for (int i = 0; i < count; ++i) {
        const char* k = key(i);
        const double n = std::strtod(k ? k : "", nullptr);
        if (n > v) continue;
        if (!haveBest || n > bestKey) {
            best = i;
            bestKey = n;
            haveBest = true;
        }
    }
    return best;
}

int positionOf(const char* value, int count) {
    const int i = fontis::math::readInt(value);
    return i >= 0 && i < count ? i : -1;
}

}  // namespace feedlookup
