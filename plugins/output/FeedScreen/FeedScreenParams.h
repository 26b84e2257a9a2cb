#pragma once
// FeedScreen's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedscreen {

// Which components of the screen position or size a value sets.
enum ScreenFormat : int { kDisabled = 0, kX = 1, kY = 2, kXY = 3 };
inline constexpr const char* kScreenFormatEntries[] = {"Disabled", "X", "Y", "X Y", nullptr};

#define FEEDSCREEN_PARAMETERS(P)                                           \
    P(Radio, PositionFormat, "Position Format", kXY, kScreenFormatEntries) \
    P(Radio, SizeFormat, "Size Format", kXY, kScreenFormatEntries)         \
    P(Float, dataMin, "Data Min", 0, -100000000, 100000000)                \
    P(Float, dataMax, "Data Max", 100, -100000000, 100000000)              \
    P(Float, matMin, "Scale Min", 0, -10000000, 10000000)                  \
    P(Float, matMax, "Scale Max", 100, -10000000, 10000000)                \
    P(Bool, clamp, "Clamp", 0)
KESTRA_PARAMETER_TABLE(FeedScreenParams, FEEDSCREEN_PARAMETERS)

}  // namespace feedscreen
