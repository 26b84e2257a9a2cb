#pragma once
// Frames of an external clock: STX (2), two ASCII digits of minutes, two of
// seconds, one of tenths, and one more byte. Bytes arrive in any pieces; the
// reader keeps what may still become a frame and hands out the newest
// complete frame whose digits are digits.

#include <optional>
#include <string>

namespace feedclock {

struct ClockTime {
    long minutes = 0;
    long seconds = 0;
    int tenths = 0;
};

class ClockFrameReader {
public:
    static constexpr std::size_t kFrameSize = 7;
    // Bytes kept between reads at most (a frame split across reads fits).
    static constexpr std::size_t kKeep = 64;

    // Adds bytes from the device.
    void append(const char* bytes, std::size_t n);
    // The newest complete valid frame since the last call; the bytes up to
    // its end are dropped.
    std::optional<ClockTime> takeNewest();

private:
    std::string bytes_;
};

}  // namespace feedclock
