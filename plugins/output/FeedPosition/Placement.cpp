/*
 * Converts two angles in degrees and a radius to a point on a sphere. It also scales a base radius
 * by an altitude measured in earth radii.
 */
#include "Placement.h"

#include <cmath>

namespace feedposition {

namespace {
constexpr double kRadiansPerDegree = 0.017453292519943295;
}

std::array<float, 3> spherePoint(float a, float b, float r) {
    const float alpha = static_cast<float>(a * kRadiansPerDegree);
    const float beta = static_cast<float>((90.0 - b) * kRadiansPerDegree);
    return {r * std::cos(alpha) * std::cos(beta), r * std::sin(alpha), r * std::cos(alpha) * std::sin(beta)};
}

float sphereRadius(float mappedAltitude, float radius) { return (mappedAltitude / kEarthRadius + 1.0f) * radius; }

}  // namespace feedposition
