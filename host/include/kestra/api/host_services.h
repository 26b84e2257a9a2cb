// Host-wide services: on-air state, window, mouse, refresh, commands, errors,
// and the platform seams of our own (key state, clock).
#pragma once
#include "kestra/api/types.h"

KESTRA_BEGIN_C

KESTRA_HOST_API int32_t _api__kestra_get_is_on_air(void);
// Window pixels, y counted from the bottom edge.
KESTRA_HOST_API int32_t _api__kestra_query_mouse_pos(int32_t window, int32_t* x, int32_t* y);
KESTRA_HOST_API int32_t _api__kestra_get_window_size(int32_t* width, int32_t* height);
KESTRA_HOST_API double _api__kestra_get_refreshrate(void);
KESTRA_HOST_API int64_t _api__kestra_get_retrace_counter(void);

// One call is exactly one command (never split at line ends or ';'). The
// answer is host-owned and valid until the next command; non-zero = success.
KESTRA_HOST_API int32_t _api__kestra_send_command(const char* command, const char** answer);
KESTRA_HOST_API int32_t _api__kestra_send_error(const char* text);

// Platform seams of this host, additions of ours to the interface:
// the state of a key by Windows virtual-key code (negative while held down:
// 16 Shift, 17 Ctrl, 18 Alt), and a clock that tests can pin.
KESTRA_HOST_API int16_t kestraHostGetKeyState(int32_t virtual_key);
KESTRA_HOST_API int64_t kestraHostWallTimeMs(void);   // ms since 1970-01-01 UTC
KESTRA_HOST_API int64_t kestraHostMonotonicMs(void);  // ms, never goes back

KESTRA_END_C
