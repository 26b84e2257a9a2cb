// The host's font encoding, which readers use to choose how source text
// becomes bytes (0 is the host's default; a test sets it with
// StandIn::set_font_encoding).
#pragma once
#include "kestra/api/types.h"

KESTRA_BEGIN_C

KESTRA_HOST_API int32_t _api__global_get_font_encoding(void);

KESTRA_END_C
