// A plug-in may write a text parameter in place, in the buffer the host
// handed it in the instance's block. Such a write passes no host function, so
// the writer tells the host with this call (the plug-in frame's text writers
// do). The stand-in host keeps the buffer for its change printer; a host
// without the function leaves the weak reference null.
#pragma once

#include "kestra/api/types.h"

KESTRA_BEGIN_C
KESTRA_HOST_API void kestra_parameter_text_written(const char* text) __attribute__((weak));
KESTRA_END_C
