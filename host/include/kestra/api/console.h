// The host's console: everything printed goes into the ordered console log.
#pragma once
#include "kestra/api/types.h"

KESTRA_BEGIN_C

KESTRA_HOST_API int _kestraprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
KESTRA_HOST_API int _kestrawprintf(const wchar_t* format, ...);
KESTRA_HOST_API int _kestravprintf(const char* format, va_list args);
KESTRA_HOST_API int _kestravwprintf(const wchar_t* format, va_list args);

KESTRA_END_C
