/*
 * Parses keyframe value texts with strtof and places the parsed values into components by format
 * number. The format numbers are the positions in FeedKeyFrame's Value Format list.
 */
#include "KeyframeValues.h"

#include <cstdlib>

#include "fontis_shared/LeadingNumber.h"

namespace feedkeyframe {

ValueNumbers readValueNumbers(const char* text, bool hasTime) {
    ValueNumbers out;
    if (text == nullptr) return out;
    const char* at = text;
    char* end = nullptr;
    if (hasTime) {
        out.time = std::strtof(at, &end);
        // When no leading time can be read, nothing else is read: hasTimeNumber stays false and
        // count stays 0.
        if (end == at) return out;
        out.hasTimeNumber = true;
        at = end;
    }
    // Example: "3 4.5 x 7" gives count 2, v {3, 4.5, 0} and v1AsInt 3. Reading stops at "x", so
    // the 7 is never reached.
    for (int i = 0; i < 3; ++i) {
        const float v = std::strtof(at, &end);
        if (end == at) break;
        if (i == 0) out.v1AsInt = fontis::leadingInt(at);
        out.v[static_cast<std::size_t>(i)] = v;
        out.count = i + 1;
        at = end;
    }
    return out;
}

int numbersNeeded(int format) {
    switch (format) {
        case 0:
        case 1:
        case 2:
            return 1;
        case 3:
        case 4:
        case 5:
            return 2;
        case 6:
            return 3;
        default:
            // An unknown format needs no numbers, and applyFormat leaves c unchanged for it.
            return 0;
    }
}

void applyFormat(int format, const std::array<float, 3>& v, std::array<float, 3>& c) {
    switch (format) {
        case 0:
            c[0] = v[0];
            break;
        case 1:
            c[1] = v[0];
            break;
        case 2:
            c[2] = v[0];
            break;
        case 3:
            c[0] = v[0];
            c[1] = v[1];
            break;
        case 4:
            c[0] = v[0];
            c[2] = v[1];
            break;
        case 5:
            c[1] = v[0];
            c[2] = v[1];
            break;
        case 6:
            c = v;
            break;
        default:
            break;
    }
}

}  // namespace feedkeyframe
