/*
 * FeedArrow's parameters: the format radio, the shared point range parameters, and reserved user
 * data.
 */
#pragma once
// FeedArrow's own parameters, in registration order.

#include "fontis_shared/PointRanges.h"
#include "kestra/frame/ParameterTable.h"

namespace feedarrow {

inline constexpr int kUserDataSize = 280;

// Which points the value sets.
inline constexpr int kPoint1 = 0;
// These are indices into the Format entries, in the order Point1, Point2, Point1&2.
inline constexpr int kPoint2 = 1;
inline constexpr int kBothPoints = 2;
inline constexpr const char* kFormatEntries[] = {"Point1", "Point2", "Point1&2", nullptr};

#define FEEDARROW_PARAMETERS(P)                         \
    P(Radio, Format, "Format", kPoint1, kFormatEntries) \
    FONTIS_POINT_RANGE_PARAMETERS(P)                    \
    P(UserData, Reserved, kUserDataSize)
KESTRA_PARAMETER_TABLE(FeedArrowParams, FEEDARROW_PARAMETERS)

}  // namespace feedarrow
