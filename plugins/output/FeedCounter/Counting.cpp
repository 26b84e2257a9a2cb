/*
 * Steps a counter from `from` towards `to` by step and wraps back to `from` when it leaves the
 * range. A case-insensitive "RESET" returns `from` at once.
 */
#include "Counting.h"

#include <strings.h>

namespace feedcounter {

std::int32_t nextCount(std::int32_t count, const char* value, std::int32_t from, std::int32_t to, std::int32_t step) {
    if (value != nullptr && strcasecmp(value, "RESET") == 0) return from;
    // Summed in 64 bits so count plus step cannot overflow. With from 1, to 3 and step 1, a count
    // of 3 becomes 4, which is past `to`, so it wraps to 1.
    std::int64_t c = count;
    if (from < to) {
        c += step;
        if (c > to || c < from) c = from;
    } else {
        c -= step;
        if (c > from || c < to) c = from;
    }
    return static_cast<std::int32_t>(c);
}

}  // namespace feedcounter
