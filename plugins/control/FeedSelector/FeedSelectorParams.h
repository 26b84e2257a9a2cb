/*
 * Lists FeedSelector's parameters as P rows: kind, member name, label, default value and, for
 * numeric kinds, the range. KESTRA_PARAMETER_TABLE receives the list under the name
 * FeedSelectorParams, and FeedSelector reads these member names from it.
 */
#pragma once
// FeedSelector's parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedselector {

// The nullptr ends the list. Choice 1 sets firstIsOne, so value 1 picks the first child.
inline constexpr const char* kFirstElements[] = {"  0  ", "  1  ", nullptr};

// dissolveTime runs from 1 to 1000 frames, default 50.
#define FEEDSELECTOR_PARAMETERS(P)                                    \
    P(Radio, firstElement, "First Container Is", 0, kFirstElements)   \
    P(Bool, useScale, "Value ReScaling ", 0)                          \
    P(Float, dataMin, "Data Min", 0.0f, -100000000.0f, 100000000.0f)  \
    P(Float, dataMax, "Data Max", 100.0f, -10000000.0f, 100000000.0f) \
    P(Bool, selectUntil, "Switch All ON Until Value", 0)              \
    P(Bool, enableDissolve, "Enable Dissolve", 0)                     \
    P(Int, dissolveTime, "    Dissolve Time (frames)", 50, 1, 1000)   \
    P(Bool, turnOff, "    Turn Off on Alpha=0", 0)                    \
    P(Bool, dissolveOnRewind, "    Dissolve on Rewind", 1)
KESTRA_PARAMETER_TABLE(FeedSelectorParams, FEEDSELECTOR_PARAMETERS)

}  // namespace feedselector
