#pragma once
// The machine's clock as the time plug-ins read it: the host's wall clock
// (milliseconds since 1970, UTC) turned into local wall-clock time by the
// zone rules of TZ, read again on every call so a changed TZ counts at once.

#include <cstdint>

#include "fontis_shared/CivilTime.h"

namespace fontis {

// Local date and time now, with milliseconds.
CivilTime localNow();
// The same on the tick scale (local wall-clock reading, no zone).
std::int64_t localNowTicks();
// The zone's standard offset in minutes west of UTC (UTC = local + bias);
// summer time does not count.
std::int64_t standardBiasMinutes();
// The host's monotonic clock in milliseconds (never steps with the wall clock).
std::int64_t monotonicMs();

}  // namespace fontis
