// The debounce of mouse presses.
#include "Debounce.h"

namespace feed_manipulate {

namespace {
constexpr std::int64_t kDebounceUnits = 10;
}

bool Debounce::press(std::int32_t operation, std::int64_t time) {
    // Example: operation 2 at time 100, then operation 2 at 109, is rejected; at 110 it is
    // accepted and becomes the last press. A different operation always counts.
    if (m_lastOperation == operation && time < m_lastPressTime + kDebounceUnits) return false;
    m_lastOperation = operation;
    m_lastPressTime = time;
    return true;
}

}  // namespace feed_manipulate
