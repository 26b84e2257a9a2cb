// Field values as the transform, position and camera outputs read them: the
// camera value, the leading numbers, the axis update and the sphere point.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "CameraCommand.h"
#include "Placement.h"
#include "fontis/RangeMapping.h"
#include "fontis_shared/AxisUpdate.h"
#include "fontis_shared/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string value(reinterpret_cast<const char*>(data), size);  // a field value ends at its first NUL
    const feedcamera::CameraCommand cmd = feedcamera::readCameraCommand(value.c_str());
    (void)feedcamera::targetText(cmd.p);
    float pan = 0, tilt = 0;
    (void)feedcamera::lookAt({cmd.p[0], cmd.p[1], cmd.p[2]}, {cmd.p[3], cmd.p[4], cmd.p[5]}, pan, tilt);

    double n[3] = {0, 0, 0};
    const int count = fontis::leadingNumbers(value, n, 3);
    if (count >= 2)
        (void)feedposition::spherePoint(static_cast<float>(n[0]), static_cast<float>(n[1]),
                                        feedposition::sphereRadius(static_cast<float>(n[2]), 100));

    RangeMapping ranges;
    ranges.setRanges(0, 10, -5, 5, 1, -1);
    for (int format = 0; format < 7; ++format) {
        std::array<float, 3> xyz{1, 2, 3};
        (void)fontis::updateAxes(ranges, value.c_str(), xyz, format, format % 2 == 0, format > 3);
    }
    return 0;
}
