// Script plug-in instances with named parameters, and container shaders.
#pragma once
#include "kestra/api/types.h"

KESTRA_BEGIN_C

// The script instance of a container or a scene: 1 and *out, or 0.
KESTRA_HOST_API int32_t _api__container_get_script_plugin_instance(kestra_id container, kestra_id* out);
KESTRA_HOST_API int32_t _api__scene_get_script_plugin_instance(kestra_id scene, kestra_id* out);
// Binds a script instance's parameter by name: the type code goes into the
// record's first four bytes; offset and host value A are the parameter's
// number (from 1), size the longest text (4 for numbers).
KESTRA_HOST_API int32_t _api__set_plugin_parameter_script(kestra_id instance, const char* parameter, void* record,
                                                          int32_t* offset, int32_t* size, int32_t* host_a,
                                                          int32_t* host_b, uint8_t* host_flag);
// value: a float, an int32, or (texts) the address of a buffer pointer.
KESTRA_HOST_API int32_t _api__get_script_plugin_params(kestra_id instance, const char* parameter, void* value);
KESTRA_HOST_API int32_t _api__set_script_plugin_params(kestra_id instance, const char* parameter, const void* value,
                                                       uint8_t host_flag);
// The shader of a container: 1 and *out, or 0.
KESTRA_HOST_API int32_t _api__container_get_shader(kestra_id container, kestra_id* out);

KESTRA_END_C
