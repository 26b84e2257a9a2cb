/*
 * Pure arithmetic on 100 ns ticks. splitCountdown takes the absolute distance between two tick
 * counts and its sign, then splits it into display parts. targetOffsetTicks scales an editor
 * amount by one of three units.
 */
#include "Countdown.h"

#include <cmath>

#include "fontis_shared/CivilTime.h"

namespace feedcountdown {

CountdownParts splitCountdown(std::int64_t target, std::int64_t now) {
    CountdownParts c;
    std::int64_t d = 0;
    if (target > now) {
        c.sign = 1;
        d = target - now;
    } else {
        // Equal times count as at or after the target, so the sign is -1.
        c.sign = -1;
        d = now - target;
    }
    const std::int64_t s = d / fontis::kTicksPerSecond;
    c.totalSeconds = s;
    // 1,000,000 ticks is a tenth of a second. For example, d = 12,345,678,900 gives s = 1234,
    // tenths 5, seconds 34 and minutes 20.
    c.tenths = static_cast<int>((d / 1000000) % 10);
    c.seconds = static_cast<int>(s % 60);
    c.minutes = static_cast<int>((s / 60) % 60);
    c.hours = static_cast<int>((s / 3600) % 24);
    c.days = s / 86400;
    c.totalHours = s / 3600;
    c.totalMinutes = s / 60;
    return c;
}

std::int64_t targetOffsetTicks(float amount, int unit) {
    // Ticks per hour, minute and second; a unit outside 0 to 2 falls back to minutes.
    static constexpr float kUnits[] = {3.6e10f, 6.0e8f, 1.0e7f};
    if (unit < 0 || unit > 2) unit = 1;
    const float ticks = amount * kUnits[unit];
    if (!std::isfinite(ticks)) return 0;
    return static_cast<std::int64_t>(ticks);
}

}  // namespace feedcountdown
