#pragma once
// The colour arithmetic of FeedMaterialGradient: the position of a value in
// the data range, hexcone HSV interpolation between two colours, and the
// palette pixel for a position.

#include <cstdint>

namespace feedmaterialgradient {

struct Rgba {
    int red = 0, green = 0, blue = 0, alpha = 255;
};

struct Hsv {
    float hue = 0;         // degrees
    float saturation = 0;  // 0..1
    float value = 0;       // 0..255
};

// (x - low) / (high - low) clamped to 0..1. A span below 1e-7 has no inside:
// 0 at or below low, 1 above. A NaN value gives 0.
double rangePosition(double x, double low, double high);

Hsv toHsv(int red, int green, int blue);
// Hue 360 counts as 0; red, green, blue truncated.
Rgba toRgb(const Hsv& hsv);

// The colour at position c between two colours (editor colour words: red in
// the lowest byte, alpha in the top byte); the hue runs linearly, no wrap.
Rgba interpolate(std::uint32_t from, std::uint32_t to, double c);

// The index of the palette pixel for position c in a row of `width` pixels
// (width >= 1), clamped to the row.
int paletteIndex(double c, float minPercent, float maxPercent, int width);

}  // namespace feedmaterialgradient
