#pragma once
// What a camera value asks for: "n DUMP", "n x y z pan tilt twist", or a
// camera number with up to three numbers for a look-at.

#include <array>
#include <string>

namespace feedcamera {

// Render cameras of a scene are numbered 1 to 16.
inline constexpr int kCameraCount = 16;
// Elements of the published CAMTGT value, indexed by camera number.
inline constexpr int kTargetElements = 16;
inline constexpr const char* kTargetName = "CAMTGT";

struct CameraCommand {
    int camera = 0;
    bool dump = false;
    int count = 0;  // numbers read, the camera number included
    std::array<float, 6> p{0, 0, 0, 0, 0, 0};
};

// Reads the value: the leading integer (0 when none), the word after it (at
// most 15 characters looked at) for "DUMP", and up to six numbers after the
// camera number.
CameraCommand readCameraCommand(const char* value);

// Pan and tilt in degrees of a camera at `from` looking at `to`; false when
// the direction is vertical or out of range (nothing is set then).
bool lookAt(const std::array<float, 3>& from, const std::array<float, 3>& to, float& pan, float& tilt);

// The CAMTGT text: target (or pan, tilt, twist), then the position.
std::string targetText(const std::array<float, 6>& p);

}  // namespace feedcamera
