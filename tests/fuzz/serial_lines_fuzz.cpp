// Device bytes from a GPS receiver, a GPI box or a clock: the line buffer,
// the sentence and status-line readers and the clock frames.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ClockFrames.h"
#include "GpiStatusLine.h"
#include "NmeaSentence.h"
#include "fontis_shared/SerialLineBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    fontis::SerialLineBuffer lines(1024);
    feedclock::ClockFrameReader clock;
    // Feed the bytes in uneven pieces, as reads would deliver them.
    for (std::size_t at = 0, piece = 1; at < size; at += piece, piece = piece % 97 + 13) {
        const std::size_t n = piece < size - at ? piece : size - at;
        lines.append(bytes + at, n);
        clock.append(bytes + at, n);
        std::string line;
        for (const char* kind : {"GGA", "RMC"})
            if (feedgps::takeSentence(lines, kind, line)) (void)feedgps::parseSentence(line);
        if (lines.takeLine("S0P,A,", line)) (void)feedgpi::decodeStatusLine(line);
        lines.discardThroughLastNewline();
        (void)clock.takeNewest();
    }
    (void)feedgps::parseSentence(std::string(bytes, size));
    return 0;
}
