/*
 * Builds the FeedPositionParams block from one X-macro, with a helper macro that stamps the same
 * four range rows for each axis. The row order is the registration order.
 */
#pragma once
// FeedPosition's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedposition {

// Formats 0 to 6 are the axis formats; then geographic and sphere placement.
enum PositionFormat : int { kLL = 7, kLLZ = 8, kSphere = 9 };
// An entry's position is its Format value. Positions 0 to 6 are the axis formats, and LL, LLZ and
// Sphere sit at 7, 8 and 9, matching PositionFormat.
inline constexpr const char* kFormatEntries[] = {"X",       "Y",  "Z",   "X Y",    "X Z",  "Y Z",
                                                 " X Y Z ", "LL", "LLZ", "Sphere", nullptr};

// For the arguments x, X, this expands by token pasting and stringizing to xMin, xMax, posXMin and
// posXMax, labelled "X Min" and so on.
#define FEEDPOSITION_AXIS_ROWS(P, a, A)                         \
    P(Float, a##Min, #A " Min", 0, -100000000, 100000000)       \
    P(Float, a##Max, #A " Max", 100, -10000000, 100000000)      \
    P(Float, pos##A##Min, #A " Position Min", 0, -10000, 10000) \
    P(Float, pos##A##Max, #A " Position Max", 100, -10000, 10000)

// Format defaults to 1, the Y entry, and clamp comes last, after the three axis blocks.
#define FEEDPOSITION_PARAMETERS(P)                           \
    P(Radio, Format, "Format", 1, kFormatEntries)            \
    P(Bool, incremental, "Incremental Change", 0)            \
    P(Float, radius, "Sphere Radius", 100, 0, 999999.875f)   \
    P(Bool, separate, "Separate Parameters", 0)              \
    P(Float, dataMin, "Data Min", 0, -100000000, 100000000)  \
    P(Float, dataMax, "Data Max", 100, -10000000, 100000000) \
    P(Float, posMin, "Position Min", 0, -10000, 10000)       \
    P(Float, posMax, "Position Max", 100, -10000, 10000)     \
    FEEDPOSITION_AXIS_ROWS(P, x, X)                          \
    FEEDPOSITION_AXIS_ROWS(P, y, Y)                          \
    FEEDPOSITION_AXIS_ROWS(P, z, Z)                          \
    P(Bool, clamp, "Clamp", 0)
KESTRA_PARAMETER_TABLE(FeedPositionParams, FEEDPOSITION_PARAMETERS)

}  // namespace feedposition
