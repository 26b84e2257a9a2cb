#pragma once
// The object tracker's text: the chosen axes of a tracked property, each
// scaled and offset, and the test whether a property moved since last time.

#include <string>

namespace feedobjecttracker {

struct Axes {
    float x = 0;
    float y = 0;
    float z = 0;
};

// "%.2f" of value x scale + offset for each axis the format chooses, in the
// order X, Y, Z, separated by one blank; "" for a format that is none of the
// seven.
std::string trackerText(int format, Axes values, Axes scale, Axes offset);

// True when an axis differs from the last value; a value that is not a
// number always counts as different.
bool axesChanged(Axes now, Axes last);

}  // namespace feedobjecttracker
