// A clock that steps with the frames, for runs that must print the same
// thing every time: KESTRA_HOST_CLOCK="START_MS" or "START_MS+STEP_MS" pins
// the wall clock at START_MS (milliseconds since 1970, UTC) and the monotonic
// clock at 0 when the host library loads, and every frame moves both on by
// STEP_MS (default 20). Tests pin the clock themselves (StandIn::pin_clock).
#include <cerrno>
#include <cstdlib>
#include <string>

#include "host_state.h"

namespace {

using namespace kestra::host;

bool readNumber(const char* text, char** end, long long& out) {
    errno = 0;
    out = std::strtoll(text, end, 10);
    return errno == 0 && *end != text;
}

bool installSteppingClock() {
    const char* setting = std::getenv("KESTRA_HOST_CLOCK");
    if (setting == nullptr || *setting == '\0') return false;
    char* end = nullptr;
    long long start = 0;
    long long step = 20;
    bool ok = readNumber(setting, &end, start);
    if (ok && *end == '+') ok = readNumber(end + 1, &end, step) && step >= 0 && step <= 86400000;
    if (!ok || *end != '\0' || start < 0) {
        state().print(std::string("KESTRA_HOST_CLOCK: \"") + setting +
                      "\" is not START_MS or START_MS+STEP_MS; the real clock runs\n");
        return false;
    }
    State& s = state();
    s.pinned_wall_ms = start;
    s.pinned_monotonic_ms = 0;
    // First of the frame's steps: the others (the directors') read the clock.
    s.before_frame.insert(s.before_frame.begin(), [start, step] {
        const long long frames = state().frame_number - 1;
        state().pinned_wall_ms = start + step * frames;
        state().pinned_monotonic_ms = step * frames;
    });
    return true;
}

[[maybe_unused]] const bool kSteppingClock = installSteppingClock();

}  // namespace
