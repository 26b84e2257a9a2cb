/*
 * Maps values linearly from an input range onto an output range, for up to three axes, optionally
 * clamping to the input range first. setRanges fills the axes, the normalizeData variants map one
 * value, and updateAxes parses text into x, y and z through them. Example: input 0..10 onto output
 * 0..100 gives scale 10, so 2.5 maps to 25.
 */
#include "fontis/RangeMapping.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

void setAxis(RangeMapping::AxisRange& r, float inMin, float inMax, float outMin, float outMax) {
    r.inMin = inMin;
    r.inMax = inMax;
    // An axis whose ranges are equal, or whose input span is under 1e-7, passes values through
    // unchanged; outMin and scale then keep their earlier values and are not used.
    r.identity = (inMin == outMin && inMax == outMax) || std::fabs(inMax - inMin) < 1e-7f;
    if (!r.identity) {
        r.outMin = outMin;
        r.scale = (outMax - outMin) / (inMax - inMin);
    }
}

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Reads one decimal floating-point number at p (leading white space and a '+'
// allowed, as strtod does) independently of the process locale. On success p
// moves past the number.
bool readNumber(const char*& p, float& out) {
    const char* s = p;
    while (isWhite(*s)) ++s;
    // from_chars accepts no leading '+', so it is skipped here, and a sign after it is refused.
    if (*s == '+') {
        ++s;
        if (*s == '-') return false;
    }
    const char* end = s + std::strlen(s);
    double d = 0;
    auto res = std::from_chars(s, end, d, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Keep strtod's behaviour: overflow saturates, underflow goes to zero.
        char* e = nullptr;
        d = std::strtod(s, &e);
        res.ptr = e;
    } else if (res.ec != std::errc()) {
        return false;
    }
    out = static_cast<float>(d);
    p = res.ptr;
    return true;
}

// Truncates toward zero; NaN gives 0, and values beyond int saturate to INT_MAX or INT_MIN.
int truncToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

void RangeMapping::setRanges(float inMin, float inMax, float outMin, float outMax, int clamp, int axis) {
    // The clamp flag is set even when axis is outside -1..2 and no range changes.
    m_clamp = clamp;
    if (axis == -1) {
        for (AxisRange& r : m_axes) setAxis(r, inMin, inMax, outMin, outMax);
    } else if (axis >= 0 && axis < 3) {
        setAxis(m_axes[axis], inMin, inMax, outMin, outMax);
    }
}

const RangeMapping::AxisRange& RangeMapping::range(int axis) const {
    // Axis 0 serves every axis unless m_separate is non-zero and the axis is 0, 1 or 2.
    if (axis < 0 || axis > 2 || m_separate == 0) return m_axes[0];
    return m_axes[axis];
}

float RangeMapping::normalizeData(float v, int axis) const {
    const AxisRange& r = range(axis);
    if (m_clamp) {
        if (v < r.inMin)
            v = r.inMin;
        else if (v > r.inMax)
            v = r.inMax;
    }
    if (r.identity) return v;
    return (v - r.inMin) * r.scale + r.outMin;
}

double RangeMapping::normalizeData_dbl(double v, int axis) const {
    const AxisRange& r = range(axis);
    if (m_clamp) {
        if (v < r.inMin)
            v = r.inMin;
        else if (v > r.inMax)
            v = r.inMax;
    }
    if (r.identity) return v;
    return (v - static_cast<double>(r.inMin)) * r.scale + r.outMin;
}

int RangeMapping::normalizeData_Int(int v, int axis) const {
    const AxisRange& r = range(axis);
    if (m_clamp) {
        // The bounds are truncated like the result, so with input 0.5..9.5 the clamp range is
        // 0..9.
        const int lo = truncToInt(r.inMin);
        const int hi = truncToInt(r.inMax);
        if (v < lo)
            v = lo;
        else if (v > hi)
            v = hi;
    }
    if (r.identity) return v;
    // Mapping happens in float and the result is truncated: input 0..10 onto 0..1 maps 7 to 0.7
    // and returns 0.
    const float mapped = (static_cast<float>(v) - r.inMin) * r.scale + r.outMin;
    return truncToInt(mapped);
}

void RangeMapping::updateAxes(const char* text, float& x, float& y, float& z, int mode, bool sameRange) const {
    // Modes 0-2 read one number into x, y or z. Modes 3, 4 and 5 read two, into x and y, x and z,
    // or y and z. Mode 6 reads three into x, y and z. With sameRange every number uses range(-1),
    // which is axis 0.
    if (text == nullptr || mode < 0 || mode > 6) return;
    const int ax = sameRange ? -1 : 0;
    const int ay = sameRange ? -1 : 1;
    const int az = sameRange ? -1 : 2;

    if (mode <= 2) {
        // The whole text must be exactly one number.
        const char* p = text;
        float v = 0;
        // Any text after the number, even trailing white space, means no number is read and the
        // axis is left as it was.
        if (*p == '\0' || !readNumber(p, v) || *p != '\0') return;
        if (mode == 0)
            x = normalizeData(v, ax);
        else if (mode == 1)
            y = normalizeData(v, ay);
        else
            z = normalizeData(v, az);
        return;
    }

    float n[3] = {0, 0, 0};
    int count = 0;
    const int wanted = mode == 6 ? 3 : 2;
    const char* p = text;
    while (count < wanted) {
        // "1,2" stops after the 1, since a comma is not white space; text after the last number
        // read is ignored.
        if (count > 0 && !isWhite(*p)) break;  // numbers are separated by white space
        if (!readNumber(p, n[count])) break;
        ++count;
    }
    if (count == 0) return;

    if (mode == 6) {
        x = normalizeData(n[0], ax);
        // A missing number repeats the previous axis's mapped value rather than mapping anything
        // again: mode 6 with "4" sets x, y and z all to the mapping of 4.
        y = count > 1 ? normalizeData(n[1], ay) : x;
        z = count > 2 ? normalizeData(n[2], az) : y;
        return;
    }
    float* first = mode == 5 ? &y : &x;
    float* second = mode == 3 ? &y : &z;
    const int firstAxis = mode == 5 ? ay : ax;
    const int secondAxis = mode == 3 ? ay : az;
    *first = normalizeData(n[0], firstAxis);
    *second = count > 1 ? normalizeData(n[1], secondAxis) : *first;
}
