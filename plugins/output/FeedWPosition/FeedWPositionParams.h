/*
 * One radio parameter picks whether a value gives longitude or latitude first; kFormatEntries
 * lists its choices in kLongLat, kLatLong order and ends with nullptr.
 */
#pragma once
// FeedWPosition's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedwposition {

enum Order : int { kLongLat = 0, kLatLong = 1 };
inline constexpr const char* kFormatEntries[] = {" Long Lat [Altitude] ", " Lat Long [Altitude] ", nullptr};

#define FEEDWPOSITION_PARAMETERS(P) P(Radio, format, "Format", kLongLat, kFormatEntries)
KESTRA_PARAMETER_TABLE(FeedWPositionParams, FEEDWPOSITION_PARAMETERS)

}  // namespace feedwposition
