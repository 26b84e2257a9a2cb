/*
 * Declares FeedTime's parameters as one macro list, with the radio entry texts and the enums
 * naming the values the code compares. Each P row gives the kind, the field name, the label, the
 * default and the limits. The position of an entry in each entries array is the value stored for
 * that radio, so arrays and enums must stay in the same order. ISO_TZ and TZ share a label, and
 * FeedTime's show rules display only one of the two at a time.
 */
#pragma once
// FeedTime's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedtime {

// Longest lengths for the prefix, name lists, replacement words and director name.
inline constexpr int kPrefixMax = 200;
inline constexpr int kNameListMax = 1000;
inline constexpr int kReplaceMax = 100;
inline constexpr int kDirectorMax = 128;

// Each list ends with nullptr. The spaces are part of the displayed text.
inline constexpr const char* kScopeEntries[] = {"   Local   ", "Global", nullptr};
inline constexpr const char* kUpdateModeEntries[] = {" On Input Field Change", "On Time Change (Continuous) ", nullptr};
// Index 3 is kIso8601, the value that inputTicks tests to read ISO text.
inline constexpr const char* kFormatEntries[] = {"Minutes", "Seconds", "MiliSeconds", "ISO 8601", nullptr};
// The order matches IsoZone: original, machine, UTC.
inline constexpr const char* kIsoZoneEntries[] = {"Original TZ", "Machine TZ", "UTC", nullptr};
// The order matches Zone; inputTicks acts on values 1 and 2 only.
inline constexpr const char* kZoneEntries[] = {"   As Is   ", "UTC->Local", "Local->UTC", nullptr};
// The order matches kOffsetUnits in TimeInput.cpp. offsetField defaults to 1, which is Hours.
inline constexpr const char* kOffsetUnitEntries[] = {"Days", "Hours", "Minutes", "Seconds", "MiliSeconds", nullptr};

enum Scope : int { kScopeLocal = 0, kScopeGlobal = 1 };
enum InputFormat : int { kMinutes = 0, kSeconds = 1, kMilliseconds = 2, kIso8601 = 3 };
enum Zone : int { kAsIs = 0, kUtcToLocal = 1, kLocalToUtc = 2 };
// These are the values the two buttons pass to onExecAction.
enum ButtonAction : int { kInitAction = 0, kResetAction = 1 };

// The rows are in registration order. offset is limited to ±999999 of the chosen unit.
#define FEEDTIME_PARAMETERS(P)                                                           \
    P(String, VarPrefix, "FT Variables Prefix", "T1", 50, kPrefixMax)                    \
    P(Radio, VarScope, "FT Variables Scope", 0, kScopeEntries)                           \
    P(Bool, inputIsLocalTime, "Input Is Machine Time", 0)                                \
    P(Radio, UpdateMode, "FT Variables Update Mode", 0, kUpdateModeEntries)              \
    P(Radio, Res, "Input Field Format", 0, kFormatEntries)                               \
    P(Radio, ISO_TZ, "Output Field Time Zone", 0, kIsoZoneEntries)                       \
    P(Radio, TZ, "Output Field Time Zone", 0, kZoneEntries)                              \
    P(Radio, offsetField, "Offset Field", 1, kOffsetUnitEntries)                         \
    P(Int, offset, "Offset", 0, -999999, 999999)                                         \
    P(Bool, LeadingZero, "Leading Zero", 0)                                              \
    P(String, DayNames, "Day Names", "", 40, kNameListMax)                               \
    P(String, MonthNames, "Month Names", "", 40, kNameListMax)                           \
    P(String, HourNames, "Hour Names", "", 40, kNameListMax)                             \
    P(String, ReplaceYesterday, "Replace Yesterday by", "", 40, kReplaceMax)             \
    P(String, ReplaceToday, "Replace Today by", "", 40, kReplaceMax)                     \
    P(String, ReplaceTomorrow, "Replace Tomorrow by", "", 40, kReplaceMax)               \
    P(String, oldFieldname, "oldFieldname", "", 50, kPrefixMax, kestra::frame::hidden()) \
    P(Button, Init, "Initialize", kInitAction)                                           \
    P(Button, Reset, "Reset", kResetAction)                                              \
    P(String, WeekDirector, "Week Director", "", 64, kDirectorMax)
KESTRA_PARAMETER_TABLE(FeedTimeParams, FEEDTIME_PARAMETERS)

}  // namespace feedtime
