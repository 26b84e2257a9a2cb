#pragma once
// FeedActionTable's own parameters, in registration order: the numeric
// switch, twenty value-action pairs, then the default pair.

#include "kestra/frame/ParameterTable.h"

namespace feedactiontable {

inline constexpr int kPairs = 20;
inline constexpr int kDefaultEntry = kPairs;  // the entry of DefaultAction

#define FEEDACTIONTABLE_PAIR(P, n)              \
    P(String, Value##n, "Value" #n, "", 20, 30) \
    P(String, Action##n, "Action" #n, "", 80, 400)

// clang-format off
#define FEEDACTIONTABLE_PAIRS(P)                                                                  \
    FEEDACTIONTABLE_PAIR(P, 1)  FEEDACTIONTABLE_PAIR(P, 2)  FEEDACTIONTABLE_PAIR(P, 3)            \
    FEEDACTIONTABLE_PAIR(P, 4)  FEEDACTIONTABLE_PAIR(P, 5)  FEEDACTIONTABLE_PAIR(P, 6)            \
    FEEDACTIONTABLE_PAIR(P, 7)  FEEDACTIONTABLE_PAIR(P, 8)  FEEDACTIONTABLE_PAIR(P, 9)            \
    FEEDACTIONTABLE_PAIR(P, 10) FEEDACTIONTABLE_PAIR(P, 11) FEEDACTIONTABLE_PAIR(P, 12)           \
    FEEDACTIONTABLE_PAIR(P, 13) FEEDACTIONTABLE_PAIR(P, 14) FEEDACTIONTABLE_PAIR(P, 15)           \
    FEEDACTIONTABLE_PAIR(P, 16) FEEDACTIONTABLE_PAIR(P, 17) FEEDACTIONTABLE_PAIR(P, 18)           \
    FEEDACTIONTABLE_PAIR(P, 19) FEEDACTIONTABLE_PAIR(P, 20)
// clang-format on

#define FEEDACTIONTABLE_PARAMETERS(P)                                             \
    P(Bool, isNumeric, "Numeric Values Only", 0)                                  \
    FEEDACTIONTABLE_PAIRS(P)                                                      \
    P(String, DefaultValue, "Default Value", "", 20, 30, kestra::frame::hidden()) \
    P(String, DefaultAction, "Default Action", "", 80, 400)
KESTRA_PARAMETER_TABLE(FeedActionTableParams, FEEDACTIONTABLE_PARAMETERS)

// The texts of pair i (0 to 19) and the default action (entry 20).
const char* valueText(const FeedActionTableParams& p, int entry);
const char* actionText(const FeedActionTableParams& p, int entry);

}  // namespace feedactiontable
