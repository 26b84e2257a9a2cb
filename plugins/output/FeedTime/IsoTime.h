#pragma once
// Reading an ISO 8601 date and time ("2024-02-29T23:59:30.250+01:00") onto
// the tick scale of fontis_shared/CivilTime.h. Any failure gives
// 1970-01-01T00:00:00.

#include <cstdint>

namespace feedtime {

// What happens to a zone offset written in the text.
enum IsoZone : int {
    kIsoOriginal = 0,  // the time as written; an offset is not read
    kIsoMachine = 1,   // converted to UTC, then to the machine's standard time
    kIsoUtc = 2,       // converted to UTC
};

// Longest text read (longer texts are cut), longest fraction of a second.
inline constexpr int kIsoTextMax = 63;
inline constexpr int kIsoFractionMax = 13;

// The ticks of the text. biasMinutes: the machine's standard offset in
// minutes west of UTC (used by kIsoMachine). Dates that do not exist (month
// 13, 30 February) and times out of range fail.
std::int64_t parseIsoTime(const char* text, int zone, std::int64_t biasMinutes);

// True when the text was read; *ticks gets the result either way.
bool readIsoTime(const char* text, int zone, std::int64_t biasMinutes, std::int64_t* ticks);

}  // namespace feedtime
