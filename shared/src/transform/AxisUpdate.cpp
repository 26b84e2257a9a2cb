#include "fontis_shared/AxisUpdate.h"

#include <cmath>
#include <limits>

#include "fontis/RangeMapping.h"

namespace fontis {

unsigned axesOfFormat(int format) {
    static constexpr unsigned kAxes[] = {kAxisX,          kAxisY,          kAxisZ,  kAxisX | kAxisY,
                                         kAxisX | kAxisZ, kAxisY | kAxisZ, kAllAxes};
    return format >= 0 && format < 7 ? kAxes[format] : 0;
}

bool addPrevious(std::array<float, 3>& xyz, const std::array<float, 3>& previous, unsigned mask) {
    std::array<float, 3> sum = xyz;
    for (int i = 0; i < 3; ++i) {
        if ((mask & (1u << i)) == 0) continue;
        sum[i] += previous[i];
        if (!std::isfinite(sum[i])) return false;
    }
    xyz = sum;
    return true;
}

unsigned updateAxes(const RangeMapping& ranges, const char* value, std::array<float, 3>& xyz, int format,
                    bool sameRange, bool add) {
    const unsigned mask = axesOfFormat(format);
    if (mask == 0 || value == nullptr) return 0;
    // The mapping fills every axis of the format or none: an axis still NaN
    // afterwards means the value did not fit (or gave no finite number).
    std::array<float, 3> next = xyz;
    for (int i = 0; i < 3; ++i)
        if (mask & (1u << i)) next[i] = std::numeric_limits<float>::quiet_NaN();
    ranges.updateAxes(value, next[0], next[1], next[2], format, sameRange);
    for (int i = 0; i < 3; ++i)
        if ((mask & (1u << i)) && !std::isfinite(next[i])) return 0;
    if (add && !addPrevious(next, xyz, mask)) return 0;
    xyz = next;
    return mask;
}

}  // namespace fontis
