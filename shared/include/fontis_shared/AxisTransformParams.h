#pragma once
// The parameter rows the axis transformation outputs share.
#include "fontis_shared/AxisUpdate.h"
#include "kestra/frame/ParameterTable.h"

// Parameters 0 to 6 of an axis transformation output; the output range keeps
// the member names outMin/outMax and registers under the plug-in's own names.
#define FONTIS_AXIS_TRANSFORM_ROWS(P, formatDefault, minName, minLabel, maxName, maxLabel) \
    P(Radio, Format, "Format", formatDefault, fontis::kAxisFormatEntries)                  \
    P(Bool, incremental, "Incremental Change", 0)                                          \
    P(Float, dataMin, "Data Min", 0, -100000000, 100000000)                                \
    P(Float, dataMax, "Data Max", 100, -100000000, 100000000)                              \
    P(Float, outMin, minLabel, 0, -10000000, 10000000, kestra::frame::named(minName))      \
    P(Float, outMax, maxLabel, 100, -10000000, 10000000, kestra::frame::named(maxName))    \
    P(Bool, clamp, "Clamp", 0)
