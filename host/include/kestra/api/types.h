// Basic types shared by the host interface, the plug-in entry points and the
// wrapper classes. Fixed-width types only: the interface is the same on every
// platform we build for.
#pragma once

#include <stdarg.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#ifdef __cplusplus
#define KESTRA_EXTERN_C extern "C"
#define KESTRA_BEGIN_C extern "C" {
#define KESTRA_END_C }
#else
#define KESTRA_EXTERN_C
#define KESTRA_BEGIN_C
#define KESTRA_END_C
#endif

// Host functions are always visible, even when a module including this header
// builds with hidden visibility.
#define KESTRA_HOST_API __attribute__((visibility("default")))

// A host object id. All bits set means "no object"; the host never issues 0.
typedef uint32_t kestra_id;
#define KESTRA_NO_ID ((kestra_id)0xFFFFFFFFu)

// Three floats, passed by address (a copy) to the functions that take a vertex.
typedef struct kestra_vertex {
    float x, y, z;
} kestra_vertex;

// Four ASCII letters, most significant first, in the low 32 bits of a
// dispatcher code: KESTRA_CODE('U','D','A','T').
#define KESTRA_CODE(a, b, c, d)                                                                                   \
    ((uint64_t)(((uint32_t)(uint8_t)(a) << 24) | ((uint32_t)(uint8_t)(b) << 16) | ((uint32_t)(uint8_t)(c) << 8) | \
                (uint32_t)(uint8_t)(d)))
