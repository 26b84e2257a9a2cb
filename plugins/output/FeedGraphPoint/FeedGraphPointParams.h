/*
 * Declares FeedGraphPoint's parameters as an X-macro list: each P(...) entry gives a kind, member
 * name, label, default and, where present, limits or choices. KESTRA_PARAMETER_TABLE expands the
 * list into FeedGraphPointParams. The format constants are the positions of their labels in
 * kFormatEntries, so the two must keep the same order.
 */
#pragma once
// FeedGraphPoint's own parameters, in registration order.

#include "fontis_shared/PointRanges.h"
#include "kestra/frame/ParameterTable.h"

namespace feedgraphpoint {

inline constexpr int kUserDataSize = 512;
inline constexpr int kFieldNameMax = 50;

// Formats of the value.
inline constexpr int kFormatX = 0;
inline constexpr int kFormatY = 1;
inline constexpr int kFormatW = 2;
inline constexpr int kFormatXY = 3;
inline constexpr int kFormatXYW = 4;
// The list ends in nullptr and position n is the label of format constant n; for example,
// kFormatXY (3) shows "X Y".
inline constexpr const char* kFormatEntries[] = {"X", "Y", "W", "X Y", " X Y W ", nullptr};

// Registration follows this list, with the shared point range parameters placed between Format and
// Reserved. fontis_cont accepts only letters, digits, '/', '\' and '_', up to kFieldNameMax
// characters.
#define FEEDGRAPHPOINT_PARAMETERS(P)                                            \
    P(Bool, use_fontis_cont, "Use Fontis Container", 0)                         \
    P(Container, graph_cont, "Graph Container", "")                             \
    P(String, fontis_cont, "Container Field", "", kFieldNameMax, kFieldNameMax, \
      kestra::frame::allowed("A-Za-z0-9\\/_"))                                  \
    P(Int, point_id, "Graph Point Id", 1, -1, 300)                              \
    P(Int, point_offset, "Point Offset", 0, 0, 299)                             \
    P(Radio, Format, "Format", kFormatY, kFormatEntries)                        \
    FONTIS_POINT_RANGE_PARAMETERS(P)                                            \
    P(UserData, Reserved, kUserDataSize)
KESTRA_PARAMETER_TABLE(FeedGraphPointParams, FEEDGRAPHPOINT_PARAMETERS)

}  // namespace feedgraphpoint
