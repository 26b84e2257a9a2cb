// A clock that steps with the frames, for runs that must print the same
// thing every time: KESTRA_HOST_CLOCK="START_MS" or "START_MS+STEP_MS" pins
// the wall clock at START_MS (milliseconds since 1970, UTC) and the monotonic
// clock at 0 when the host library loads, and every frame moves both on by
// STEP_MS (default 20). STEP_MS may carry a fraction ("16.666667" for 60
// frames a second): frame n is at n times the step, cut to whole
// milliseconds, so the steps add up without rounding. Tests pin the clock
// themselves (StandIn::pin_clock).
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

constexpr int kStepDigits = 6;  // fraction digits a step keeps
constexpr long long kStepScale = 1000000;

// A step of whole milliseconds and up to six fraction digits, in millionths
// of a millisecond; false for anything else (a sign, a seventh digit, no digits).
bool readStep(const char* text, char** end, long long& out) {
    const char* at = text;
    if (*at < '0' || *at > '9') return false;
    long long whole = 0;
    if (!readNumber(at, end, whole)) return false;
    at = *end;
    long long fraction = 0;
    int digits = 0;
    if (*at == '.') {
        ++at;
        for (; *at >= '0' && *at <= '9'; ++at) {
            if (++digits > kStepDigits) return false;
            fraction = fraction * 10 + (*at - '0');
        }
        if (digits == 0) return false;
    }
    for (int d = digits; d < kStepDigits; ++d) fraction *= 10;
    *end = const_cast<char*>(at);
    if (whole > 86400000) return false;
    out = whole * kStepScale + fraction;
    return true;
}

bool installSteppingClock() {
    const char* setting = std::getenv("KESTRA_HOST_CLOCK");
    if (setting == nullptr || *setting == '\0') return false;
    char* end = nullptr;
    long long start = 0;
    long long step = 20 * kStepScale;
    bool ok = readNumber(setting, &end, start);
    if (ok && *end == '+') ok = readStep(end + 1, &end, step);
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
        const auto frames = static_cast<__int128>(state().frame_number - 1);
        const auto moved = static_cast<long long>(frames * step / kStepScale);
        state().pinned_wall_ms = start + moved;
        state().pinned_monotonic_ms = moved;
    });
    return true;
}

[[maybe_unused]] const bool kSteppingClock = installSteppingClock();

}  // namespace
