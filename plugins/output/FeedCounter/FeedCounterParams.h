/*
 * Declares FeedCounter's parameter table: From and To bound the count, Step in 0..100000 is its
 * stride, Output Field names the written field and Output Scope picks local or global.
 */
#pragma once
// FeedCounter's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedcounter {

inline constexpr int kOutFieldMax = 200;
inline constexpr const char* kScopeEntries[] = {"Local", "Global", nullptr};
// The values are kScopeEntries indexes; the Output Scope default of 1 is Global.
enum Scope : int { kScopeLocal = 0, kScopeGlobal = 1 };

#define FEEDCOUNTER_PARAMETERS(P)                             \
    P(Int, from, "From", 0, -2147483647, 2147483647)          \
    P(Int, to, "To", 10000, -2147483647, 2147483647)          \
    P(Int, step, "Step", 1, 0, 100000)                        \
    P(String, outfield, "Output Field", "", 50, kOutFieldMax) \
    P(Radio, outScope, "Output Scope", 1, kScopeEntries)
KESTRA_PARAMETER_TABLE(FeedCounterParams, FEEDCOUNTER_PARAMETERS)

}  // namespace feedcounter
