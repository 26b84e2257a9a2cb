/*
 * Declares FeedGraph's parameters: Format (Y by default), the shared point range parameters, the
 * Normalize switch and a reserved user-data block.
 */
#pragma once
// FeedGraph's own parameters, in registration order.

#include "fontis_shared/PointRanges.h"
#include "kestra/frame/ParameterTable.h"

namespace feedgraph {

inline constexpr int kUserDataSize = 12832;

// Formats of the value.
inline constexpr int kFormatX = 0;
inline constexpr int kFormatY = 1;
// The format constants are indexes into kFormatEntries, so kFormatXY is its third entry.
inline constexpr int kFormatXY = 2;
inline constexpr const char* kFormatEntries[] = {"X", "Y", "  X Y  ", nullptr};

#define FEEDGRAPH_PARAMETERS(P)                          \
    P(Radio, Format, "Format", kFormatY, kFormatEntries) \
    FONTIS_POINT_RANGE_PARAMETERS(P)                     \
    P(Bool, normalize, "Normalize", 0)                   \
    P(UserData, Reserved, kUserDataSize)
KESTRA_PARAMETER_TABLE(FeedGraphParams, FEEDGRAPH_PARAMETERS)

}  // namespace feedgraph
