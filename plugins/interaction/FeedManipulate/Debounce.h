#pragma once
// The debounce of mouse presses: a press of the operation pressed last, less
// than ten of the host's time units after it and with no release between,
// is the same press again.

#include <cstdint>

namespace feed_manipulate {

class Debounce {
public:
    // True when the press counts (it then becomes the last press).
    bool press(std::int32_t operation, std::int64_t time);
    void release() { m_lastOperation = 0; }
    std::int32_t lastOperation() const { return m_lastOperation; }

private:
    std::int32_t m_lastOperation = 0;
    std::int64_t m_lastPressTime = 0;
};

}  // namespace feed_manipulate
