// Host-wide services: on-air state, window, mouse, refresh, errors, key state
// and the clock.
#include <chrono>

#include "host_state.h"
#include "kestra/host_api.h"

using namespace kestra::host;

extern "C" {

// Each entry point here first logs itself through State::record, which does nothing while
// record_calls is off, and then answers from fields that tests set on the shared State. The on-air
// flag comes back as 1 or 0.
int32_t _api__kestra_get_is_on_air(void) {
    state().record("_api__kestra_get_is_on_air");
    return state().on_air ? 1 : 0;
}

// The window argument only goes into the call log, so every window gets the same position. An out
// pointer that is null is skipped, and the result is always 1. The y value is counted from the
// bottom of the window.
int32_t _api__kestra_query_mouse_pos(int32_t window, int32_t* x, int32_t* y) {
    state().record("_api__kestra_query_mouse_pos", "%d", window);
    if (x) *x = state().mouse_x;
    if (y) *y = state().mouse_y_from_bottom;
    return 1;
}

int32_t _api__kestra_get_window_size(int32_t* width, int32_t* height) {
    state().record("_api__kestra_get_window_size");
    if (width) *width = state().window_width;
    if (height) *height = state().window_height;
    return 1;
}

double _api__kestra_get_refreshrate(void) {
    state().record("_api__kestra_get_refreshrate");
    return state().refresh_rate;
}

int64_t _api__kestra_get_retrace_counter(void) {
    state().record("_api__kestra_get_retrace_counter");
    return state().retrace_counter;
}

// A null text is logged as "(null)" but stored in errors as an empty string, so errors gains
// exactly one entry per call either way.
int32_t _api__kestra_send_error(const char* text) {
    state().record("_api__kestra_send_error", "%s", text ? text : "(null)");
    state().errors.emplace_back(text ? text : "");
    return 1;
}

// This call is not logged. A key missing from keys_down, or mapped to false, reads 0; a held key
// reads -128, whose sign bit is set.
int16_t kestraHostGetKeyState(int32_t virtual_key) {
    auto it = state().keys_down.find(virtual_key);
    // Like the system's key-state query: negative while the key is held.
    return it != state().keys_down.end() && it->second ? int16_t(-128) : int16_t(0);
}

// A pinned value wins, so tests can freeze the wall clock. Otherwise the result is system-clock
// milliseconds since the epoch.
int64_t kestraHostWallTimeMs(void) {
    if (state().pinned_wall_ms) return *state().pinned_wall_ms;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The steady clock's epoch is unspecified, so only differences between two results mean anything;
// step_directors uses them that way.
int64_t kestraHostMonotonicMs(void) {
    if (state().pinned_monotonic_ms) return *state().pinned_monotonic_ms;
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // extern "C"
