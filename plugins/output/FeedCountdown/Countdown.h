#pragma once
// The countdown's arithmetic without a host: the distance between now and
// the target split into the parts the variables show.

#include <cstdint>

namespace feedcountdown {

struct CountdownParts {
    int sign = 0;                   // +1 before the target, -1 at or after it
    std::int64_t totalSeconds = 0;  // S: whole seconds from the target
    int tenths = 0;                 // tenths of the second under way
    int seconds = 0, minutes = 0, hours = 0;
    std::int64_t days = 0, totalHours = 0, totalMinutes = 0;
};

// Both on the tick scale (100 ns).
CountdownParts splitCountdown(std::int64_t target, std::int64_t now);

// The ticks one press of "Set Target" adds: amount x the unit (0 hours,
// 1 minutes, 2 seconds), multiplied in single precision and cut to whole
// ticks, as the editor's number is a single-precision one.
std::int64_t targetOffsetTicks(float amount, int unit);

}  // namespace feedcountdown
