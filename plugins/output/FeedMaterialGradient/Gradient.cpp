/*
 * Implements the colour arithmetic in the order the handler uses it. rangePosition turns a value
 * into a 0..1 position. interpolate splits both colour words into bytes, converts them with toHsv,
 * blends hue, saturation and value linearly, and converts back with toRgb. paletteIndex instead
 * maps the same position to a pixel of a palette row.
 */
#include "Gradient.h"

#include <algorithm>
#include <cmath>

namespace feedmaterialgradient {

// Example: low 0, high 100 and x 150 give 1.5, clamped to 1. With low and high both 5, x 5 gives 0
// and x 6 gives 1.
double rangePosition(double x, double low, double high) {
    const double span = high - low;
    if (std::isnan(x)) return 0;
    if (std::fabs(span) < 1e-7) return x <= low ? 0 : 1;
    const double c = (x - low) / span;
    // Written as !(c > 0) so that a NaN from infinite inputs also gives 0.
    if (!(c > 0)) return 0;
    return c > 1 ? 1 : c;
}

Hsv toHsv(int red, int green, int blue) {
    const float r = static_cast<float>(red), g = static_cast<float>(green), b = static_cast<float>(blue);
    const float max = std::max({r, g, b}), min = std::min({r, g, b});
    Hsv out;
    out.value = max;
    // Black has saturation 0 and returns with hue 0.
    out.saturation = max > 0 ? (max - min) / max : 0;
    if (out.saturation < 1.0f / 8388608.0f) return out;  // 2^-23: grey
    const float d = max - min;
    // Example: pure green (0, 255, 0) takes the middle branch, 2 + 0, which gives 120 degrees.
    float h = r == max ? (g - b) / d : g == max ? 2 + (b - r) / d : 4 + (r - g) / d;
    h *= 60;
    if (h < 0) h += 360;
    out.hue = h;
    return out;
}

Rgba toRgb(const Hsv& hsv) {
    Rgba out;
    const float v = hsv.value;
    // Grey keeps its value in all three channels, and hue is ignored.
    if (hsv.saturation <= 0) {
        out.red = out.green = out.blue = static_cast<int>(v);
        return out;
    }
    float h = hsv.hue;
    if (h >= 360) h = 0;
    h /= 60;
    // After the wrap and division h lies in 0..6, so the sector is 0..5. Example: hue 90 gives h
    // 1.5, sector 1 and f 0.5.
    const int sector = static_cast<int>(std::floor(h));
    const float f = h - static_cast<float>(sector);
    const float p = v * (1 - hsv.saturation);
    const float q = v * (1 - hsv.saturation * f);
    const float t = v * (1 - hsv.saturation * (1 - f));
    float r = v, g = t, b = p;
    switch (sector) {
        case 0:
            r = v, g = t, b = p;
            break;
        case 1:
            r = q, g = v, b = p;
            break;
        case 2:
            r = p, g = v, b = t;
            break;
        case 3:
            r = p, g = q, b = v;
            break;
        case 4:
            r = t, g = p, b = v;
            break;
        default:
            r = v, g = p, b = q;
            break;
    }
    out.red = static_cast<int>(r);
    out.green = static_cast<int>(g);
    out.blue = static_cast<int>(b);
    return out;
}

Rgba interpolate(std::uint32_t from, std::uint32_t to, double c) {
    // Byte 0 is red, 1 green, 2 blue and 3 alpha.
    auto byte = [](std::uint32_t w, int n) { return static_cast<int>((w >> (8 * n)) & 0xFF); };
    const Hsv a = toHsv(byte(from, 0), byte(from, 1), byte(from, 2));
    const Hsv b = toHsv(byte(to, 0), byte(to, 1), byte(to, 2));
    const float k = static_cast<float>(c);
    Hsv mid;
    // Example: hue 0 to hue 240 at c 0.5 gives 120, which passes through green rather than
    // magenta.
    mid.hue = a.hue + k * (b.hue - a.hue);
    mid.saturation = a.saturation + k * (b.saturation - a.saturation);
    mid.value = a.value + k * (b.value - a.value);
    Rgba out = toRgb(mid);
    // The alpha blend truncates toward zero, so 0 to 255 at c 0.5 gives 127.
    out.alpha = byte(from, 3) + static_cast<int>(k * static_cast<float>(byte(to, 3) - byte(from, 3)));
    return out;
}

int paletteIndex(double c, float minPercent, float maxPercent, int width) {
    if (width < 1) return 0;
    // The percent pair picks the part of the row that c spans. Example: 20..60 % with c 0.5 and
    // width 101 gives 40.
    const double at = ((static_cast<double>(maxPercent) - minPercent) * c + minPercent) * 0.01 * (width - 1);
    // This also sends NaN to index 0.
    if (!(at > 0)) return 0;
    return at >= width - 1 ? width - 1 : static_cast<int>(at);
}

}  // namespace feedmaterialgradient
