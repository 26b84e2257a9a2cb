#pragma once
// The numbers of a keyframe value text and where each format puts them.

#include <array>
#include <cstddef>
#include <string_view>

namespace feedkeyframe {

// The numbers of a value text: with a leading time when `hasTime`, then up to
// three values V1..V3 read as "%f" reads them, stopping at the first that is
// not a number.
struct ValueNumbers {
    bool hasTimeNumber = false;
    float time = 0;
    int count = 0;  // values read after the time
    std::array<float, 3> v{};
    int v1AsInt = 0;  // V1's text read as atoi reads it (2.7 gives 2)
};
ValueNumbers readValueNumbers(const char* text, bool hasTime);

// The numbers a format needs (0 for an unknown format).
int numbersNeeded(int format);
// Sets the components of `c` that `format` names from the (already mapped)
// values; the others keep their values. Format 4 ("X Z") sets the first and
// the third component.
void applyFormat(int format, const std::array<float, 3>& values, std::array<float, 3>& c);

}  // namespace feedkeyframe
