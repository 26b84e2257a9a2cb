/*
 * Builds the tracker's text and its change test. trackerText turns the format into a set of axes
 * and appends each one as value times scale plus offset, with two decimals. axesChanged compares
 * all three axes with the previous reading.
 */
#include "TrackerText.h"

#include <cmath>
#include <cstdio>

#include "FeedObjectTrackerParams.h"

namespace feedobjecttracker {

namespace {

void appendAxis(std::string& text, float value, float scale, float offset) {
    char buffer[64];
    // Example: value 1.5, scale 2 and offset 0.25 give "3.25".
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value * scale + offset));
    if (!text.empty()) text += ' ';
    text += buffer;
}

// A NaN reading always counts as changed, so it is written again every frame.
bool differs(float now, float last) { return std::isnan(now) || now != last; }

}  // namespace

std::string trackerText(int format, Axes values, Axes scale, Axes offset) {
    bool x = false, y = false, z = false;
    switch (format) {
        case kX:
            x = true;
            break;
        case kY:
            y = true;
            break;
        case kZ:
            z = true;
            break;
        case kXY:
            x = y = true;
            break;
        case kXZ:
            x = z = true;
            break;
        case kYZ:
            y = z = true;
            break;
        case kXYZ:
            x = y = z = true;
            break;
        default:
            // A format outside the seven gives empty text, which the tracker still writes.
            return {};
    }
    std::string text;
    if (x) appendAxis(text, values.x, scale.x, offset.x);
    if (y) appendAxis(text, values.y, scale.y, offset.y);
    if (z) appendAxis(text, values.z, scale.z, offset.z);
    return text;
}

bool axesChanged(Axes now, Axes last) {
    return differs(now.x, last.x) || differs(now.y, last.y) || differs(now.z, last.z);
}

}  // namespace feedobjecttracker
