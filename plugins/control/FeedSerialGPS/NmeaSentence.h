#pragma once
// Reading the GGA and RMC sentences of a GPS receiver, from any talker:
// receivers that combine several satellite systems send "$GNGGA", "$GLRMC",
// "$GAGGA", "$BDRMC", ... in place of "$GPGGA" and "$GPRMC".
//
// Fields are counted by position, empty ones included, so a sentence without
// a fix cannot shift a time into the latitude. A sentence that carries a
// checksum ("*hh") must match it. A sentence whose position fields are empty,
// a GGA with fix quality 0 and an RMC with status V give no position.

#include <optional>
#include <string>
#include <string_view>

#include "fontis_shared/SerialLineBuffer.h"

namespace feedgps {

struct GpsFix {
    std::string utc;                   // as received; empty when absent
    std::optional<std::string> lat;    // "+48.117300"
    std::optional<std::string> lon;    // "+11.516667"
    std::optional<std::string> alt;    // GGA, as received
    std::optional<std::string> speed;  // RMC, knots, as received
};

// Takes the first complete sentence of a kind ("GGA" or "RMC"), whichever
// talker sent it, out of the buffer (the bytes before it stay); false when
// there is none.
bool takeSentence(fontis::SerialLineBuffer& lines, std::string_view kind, std::string& line);

// The sentence's values; nothing for another kind, a bad checksum or a
// malformed line. The line may end with CR LF.
std::optional<GpsFix> parseSentence(std::string_view line);

// "ddmm.mmmm" (latitude, 2 degree digits) or "dddmm.mmmm" (longitude, 3) with
// its hemisphere as signed degrees "%f"; nothing when malformed.
std::optional<std::string> signedDegrees(std::string_view value, std::string_view hemisphere, int degreeDigits);

}  // namespace feedgps
