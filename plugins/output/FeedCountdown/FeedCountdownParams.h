/*
 * Holds the constants and parameter rows of FeedCountdown. KESTRA_PARAMETER_TABLE turns the rows
 * into the FeedCountdownParams members and the Id values that onParam switches on. The Radio
 * defaults index the entry arrays, and the Button row carries the action number onExecAction
 * checks.
 */
#pragma once
// FeedCountdown's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedcountdown {

inline constexpr int kPrefixMax = 200;
inline constexpr int kActionMax = 400;
// The action number of the Set Target button; onExecAction acts on no other.
inline constexpr int kSetTargetAction = 14;

// The entry order follows Scope: 0 is local and 1 is global, so the Radio default 1 selects
// global.
inline constexpr const char* kScopeEntries[] = {"   Local   ", "Global", nullptr};
// The entry order follows OffsetUnit and the unit table in targetOffsetTicks; the default 1 is
// minutes.
inline constexpr const char* kOffsetUnitEntries[] = {" Hours ", " Minutes ", " Seconds ", nullptr};

enum Scope : int { kScopeLocal = 0, kScopeGlobal = 1 };
// These names live at namespace level and are distinct from FeedCountdown's Variable kHours.
enum OffsetUnit : int { kHours = 0, kMinutes = 1, kSeconds = 2 };

#define FEEDCOUNTDOWN_PARAMETERS(P)                                        \
    P(String, VarPrefix, "FT Variables Prefix", "CD1", 50, kPrefixMax)     \
    P(Radio, VarScope, "FT Variables Scope", 1, kScopeEntries)             \
    P(Int, TargetDay, "Target Day in month", 1, 1, 31)                     \
    P(Int, TargetMonth, "Target Month", 1, 1, 12)                          \
    P(Int, TargetYear, "Target Year", 1970, 1970, 2050)                    \
    P(Int, TargetHour, "Target Hour", 0, 0, 23)                            \
    P(Int, TargetMinute, "Target Minute", 0, 0, 59)                        \
    P(Int, TargetSecond, "Target Second", 0, 0, 59)                        \
    P(Bool, LeadingZero, "Leading Zero All", 1)                            \
    P(Bool, LeadingZeroMinsSecs, "Leading Zero Minutes, Seconds", 0)       \
    P(String, actionOnTime, "Action On Time", "", 100, kActionMax)         \
    P(String, actionOnTimeDiff, "Action On T-offset", "", 100, kActionMax) \
    P(Int, timeDiff, "Offset (Seconds)", 0, -5000, 5000)                   \
    P(Bool, stopOnTime, "Stop on Time", 0)                                 \
    P(Button, now, "Set Target (Now + Offset)", kSetTargetAction)          \
    P(Radio, offsetUnits, "Offset Units", 1, kOffsetUnitEntries)           \
    P(Float, targetOffset, "Target Offset", 0.0f, -999999.0f, 999999.0f)
KESTRA_PARAMETER_TABLE(FeedCountdownParams, FEEDCOUNTDOWN_PARAMETERS)

}  // namespace feedcountdown
