#pragma once
// FeedTemo's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedtemo {

inline constexpr const char* kFormatEntries[] = {"X", "Y", "  X Y  ", nullptr};

#define FEEDTEMO_PARAMETERS(P)                                       \
    P(Radio, format, "Format", 0, kFormatEntries)                    \
    P(Int, matrixWidth, "Matrix Width (Cells in row)", 1, 1, 999999) \
    P(Int, matrixHeight, "Matrix Height (Cells in column)", 1, 1, 999999)
KESTRA_PARAMETER_TABLE(FeedTemoParams, FEEDTEMO_PARAMETERS)

// The map position that shows cell (column, row) of a width x height matrix.
struct CellPosition {
    long long x, y;
};
// Columns and rows far outside any matrix are held where the arithmetic stays exact.
inline CellPosition cellPosition(long long width, long long height, long long column, long long row) {
    auto hold = [](long long v) { return v < -100000000 ? -100000000 : v > 100000000 ? 100000000 : v; };
    return {(width * 5 - 5) - hold(column) * 10, (5 - height * 5) + hold(row) * 10};
}

}  // namespace feedtemo
