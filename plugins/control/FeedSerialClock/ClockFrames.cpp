#include "ClockFrames.h"

namespace feedclock {

namespace {

constexpr char kStx = 2;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool validAt(const std::string& b, std::size_t i) {
    if (b[i] != kStx) return false;
    for (std::size_t k = 1; k <= 5; ++k)
        if (!isDigit(b[i + k])) return false;
    return true;
}

}  // namespace

void ClockFrameReader::append(const char* bytes, std::size_t n) {
    if (bytes == nullptr || n == 0) return;
    bytes_.append(bytes, n);
    // Only the newest frame counts: older bytes can go, keeping enough for
    // one frame that is still arriving.
    if (bytes_.size() > kKeep) bytes_.erase(0, bytes_.size() - kKeep);
}

std::optional<ClockTime> ClockFrameReader::takeNewest() {
    if (bytes_.size() < kFrameSize) return std::nullopt;
    for (std::size_t i = bytes_.size() - kFrameSize + 1; i-- > 0;) {
        if (!validAt(bytes_, i)) continue;
        ClockTime t;
        t.minutes = (bytes_[i + 1] - '0') * 10 + (bytes_[i + 2] - '0');
        t.seconds = (bytes_[i + 3] - '0') * 10 + (bytes_[i + 4] - '0');
        t.tenths = bytes_[i + 5] - '0';
        bytes_.erase(0, i + kFrameSize);
        return t;
    }
    // No complete frame: keep only what could still start one.
    const std::size_t stx = bytes_.rfind(kStx);
    if (stx == std::string::npos || bytes_.size() - stx >= kFrameSize)
        bytes_.clear();
    else
        bytes_.erase(0, stx);
    return std::nullopt;
}

}  // namespace feedclock
