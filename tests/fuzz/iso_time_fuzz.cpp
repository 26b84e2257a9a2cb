// Fuzz target: the time texts FeedTime reads from its field (ISO 8601 dates
// and times, and counts of minutes, seconds or milliseconds since 1970), with
// every zone rule.
#include <cstddef>
#include <cstdint>
#include <string>

#include "IsoTime.h"
#include "TimeInput.h"
#include "fontis_shared/CivilTime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (int zone = 0; zone <= 2; ++zone) {
        for (std::int64_t bias : {std::int64_t{0}, std::int64_t{-840}, std::int64_t{720}}) {
            const std::int64_t t = feedtime::parseIsoTime(text.c_str(), zone, bias);
            if (t < 0) __builtin_trap();
            fontis::civilFromTicks(t);
            for (int format = 0; format <= 3; ++format) {
                const std::int64_t u = feedtime::inputTicks(text.c_str(), format, zone, zone, bias);
                fontis::civilFromTicks(feedtime::applyOffset(u, format, -999999));
            }
        }
    }
    return 0;
}
