// Binding a parameter of a plug-in class or built-in geometry class by name,
// and reading and writing geometry parameters.
#pragma once
#include "kestra/api/types.h"

KESTRA_BEGIN_C

// Binds (class name, parameter name). The class is a loaded plug-in's name or
// a built-in geometry class ("Text", also by its geometry type "TEXT").
// record: the caller's binding record, whose first member (a 32-bit type code)
// the host fills. Type codes: 1 float, 2 int, 3 bool, 4 colour, 5 radio,
// 7 file, 8 string, 9 image, 11 text, 16 container, 31 list.
// offset: never 0 (see the host's README for its meaning); size: the longest
// text the parameter holds (4 for numbers); host_a: the parameter number;
// host_b and host_flag: 0. Returns 1, or 0 when the class or parameter is unknown
// (nothing written then).
KESTRA_HOST_API int32_t _api__set_plugin_parameter_2(const char* plugin, const char* parameter, void* record,
                                                     int32_t* offset, int32_t* size, int32_t* host_a, int32_t* host_b,
                                                     uint8_t* host_flag);

// A parameter of a geometry: a built-in geometry's value, or a parameter of a
// geometry plug-in's instance. value: float*, int32_t*, uint32_t* or, for text
// types, a char** whose buffer holds at least the reported size + 1 bytes; at
// most the reported size is copied.
KESTRA_HOST_API int32_t _api__get_geom_params(kestra_id geometry, int32_t type, const char* plugin, int32_t offset,
                                              void* value);
// Stores the value (texts cut to size; a null text is refused with 0).
KESTRA_HOST_API int32_t _api__set_geom_params_2(kestra_id geometry, int32_t type, const char* plugin, int32_t offset,
                                                const void* value, int32_t size, int32_t host_a, int32_t host_b,
                                                uint8_t host_flag);

// Text properties of a text geometry, for the whole text (index -1) or one
// character, by property code. Code 1 is the text (value: const char**; a
// built-in text geometry's "text"), code 4 its length (int32_t*); codes 20 to
// 23 and 44 to 47 take three floats; every other code a 4-byte value. The
// stand-in keeps what was set and gives it back; a code never set is refused.
KESTRA_HOST_API int32_t _api__get_geom_params_text(kestra_id geometry, int32_t index, int32_t code, void* value,
                                                   uint8_t apply);
KESTRA_HOST_API int32_t _api__set_geom_params_text(kestra_id geometry, int32_t index, int32_t code, const void* value,
                                                   uint8_t apply);

KESTRA_END_C
