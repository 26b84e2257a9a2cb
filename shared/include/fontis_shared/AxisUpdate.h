#pragma once
// The update every axis output makes: some axes of an (x, y, z) triple are
// replaced by the numbers of a value, each mapped through the handler's range
// mapping; optionally the old values are added back (incremental change).

#include <array>

class RangeMapping;

namespace fontis {

// Axis formats: 0 X, 1 Y, 2 Z, 3 X Y, 4 X Z, 5 Y Z, 6 X Y Z.
inline constexpr const char* kAxisFormatEntries[] = {"X", "Y", "Z", "X Y", "X Z", "Y Z", " X Y Z ", nullptr};

// Axis bits: 1 x, 2 y, 4 z.
enum AxisBit : unsigned { kAxisX = 1, kAxisY = 2, kAxisZ = 4, kAllAxes = 7 };

// The axes a format names; 0 for a number that is no format.
unsigned axesOfFormat(int format);

// Replaces the axes of the format in xyz by the value's numbers (sameRange:
// every axis uses the common range; otherwise each its own). With add, the
// previous values of those axes are added to the new ones. Returns the axes
// replaced; 0 when the value does not fit the format or gives a number that is
// not finite, and then xyz is unchanged.
unsigned updateAxes(const RangeMapping& ranges, const char* value, std::array<float, 3>& xyz, int format,
                    bool sameRange, bool add);

// Adds the previous values back to the axes in mask; false (xyz unchanged)
// when a sum is not finite.
bool addPrevious(std::array<float, 3>& xyz, const std::array<float, 3>& previous, unsigned mask);

}  // namespace fontis
