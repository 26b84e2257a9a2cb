/*
 * Parses a camera value into a CameraCommand, turns two points into pan and tilt, and formats the
 * six numbers published in CAMTGT. readCameraCommand reads an optional plus sign and an integer
 * camera number, then looks for the word DUMP or up to six numbers after it. The count it returns
 * covers the camera number plus the numbers read. lookAt works on the difference from minus to.
 * targetText writes the last three elements before the first three.
 */
#include "CameraCommand.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "fontis_shared/NumberText.h"

namespace feedcamera {

namespace {

// Converts the radians returned by atan2 and atan into degrees.
constexpr double kDegreesPerRadian = 57.29577951308232;
// Bound on the size of dx and dy; lookAt gives up beyond it instead of computing angles.
constexpr float kFarthest = 100000000.0f;
// The longest word compared with "DUMP" is read; longer words are cut there.
constexpr std::size_t kWordMax = 15;

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

// When value is null or has no leading integer, the defaults are returned: camera 0, count 0, not
// a dump, all six numbers zero.
CameraCommand readCameraCommand(const char* value) {
    CameraCommand cmd;
    if (value == nullptr) return cmd;
    std::string_view text(value);
    std::size_t i = 0;
    while (i < text.size() && blank(text[i])) ++i;
    // std::from_chars does not accept a leading plus, so it is skipped here; "+5" gives camera 5.
    if (i < text.size() && text[i] == '+') ++i;
    int n = 0;
    auto res = std::from_chars(text.data() + i, text.data() + text.size(), n);
    if (res.ec != std::errc()) return cmd;  // no camera number: camera 0
    cmd.camera = n;
    cmd.count = 1;
    // rest starts just after the digits, so both the word and the numbers are looked for there.
    std::string_view rest = text.substr(static_cast<std::size_t>(res.ptr - text.data()));

    std::size_t w = 0;
    while (w < rest.size() && blank(rest[w])) ++w;
    std::size_t end = w;
    while (end < rest.size() && end - w < kWordMax && !blank(rest[end])) ++end;
    // The comparison is case-sensitive: "dump" is not a dump.
    cmd.dump = rest.substr(w, end - w) == "DUMP";
    if (cmd.dump) return cmd;

    // The zeroed array gives 0 for every slot that leadingNumbers leaves unwritten.
    double numbers[6] = {0, 0, 0, 0, 0, 0};
    cmd.count += fontis::leadingNumbers(rest, numbers, 6);
    for (int k = 0; k < 6; ++k) cmd.p[static_cast<std::size_t>(k)] = static_cast<float>(numbers[k]);
    return cmd;
}

bool lookAt(const std::array<float, 3>& from, const std::array<float, 3>& to, float& pan, float& tilt) {
    const float dx = from[0] - to[0];
    const float dy = from[1] - to[1];
    const float dz = from[2] - to[2];
    // dx and dz both zero means straight up or down, where pan has no value and dy / sqrt(...)
    // would divide by zero.
    if ((dx == 0 && dz == 0) || std::fabs(dx) > kFarthest || std::fabs(dy) > kFarthest) return false;
    pan = static_cast<float>(std::atan2(dx, dz) * kDegreesPerRadian);
    // Example: from (0,10,0) to (10,0,0) gives dx -10, dy 10 and dz 0, so pan is atan2(-10,0) =
    // -90 and tilt is -atan(10/10) = -45.
    tilt = static_cast<float>(-(std::atan(dy / std::sqrt(dx * dx + dz * dz)) * kDegreesPerRadian));
    // NaN coordinates pass the range test, because comparisons with NaN are false, and are
    // rejected here.
    return std::isfinite(pan) && std::isfinite(tilt);
}

std::string targetText(const std::array<float, 6>& p) {
    // Six numbers of at most 3.4e38 with three decimals fit.
    char text[400];
    // Example: p = {1,2,3,4,5,6} gives "4.000 5.000 6.000 1.000 2.000 3.000".
    std::snprintf(text, sizeof text, "%.3f %.3f %.3f %.3f %.3f %.3f", double(p[3]), double(p[4]), double(p[5]),
                  double(p[0]), double(p[1]), double(p[2]));
    return text;
}

}  // namespace feedcamera
