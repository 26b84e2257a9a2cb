#pragma once
// Placement on a sphere: two angles in degrees and a radius.

#include <array>

namespace feedposition {

// Earth radius in metres: an altitude of this much doubles the radius.
inline constexpr float kEarthRadius = 6378135.0f;

// The point at angle a (degrees, towards y) and b (degrees from the pole
// direction x, 90 facing z) on a sphere of radius r.
std::array<float, 3> spherePoint(float a, float b, float r);

// The radius for a mapped altitude: the altitude as a share of the earth's
// radius added to 1, times the sphere's radius.
float sphereRadius(float mappedAltitude, float radius);

}  // namespace feedposition
