// Plug-in instances: parameter blocks, parameters by offset, the dispatcher.
#pragma once
#include "kestra/api/types.h"

KESTRA_BEGIN_C

// The instance's parameter block (never moves while the instance lives).
KESTRA_HOST_API int32_t _api__get_function_dataptr(kestra_id function, void** out);
// Calls the target module's PLUGIN_DISPATCHER_CALLBACK synchronously inside
// the target's calling context. The data value is never dereferenced. 1 when
// a plug-in received the message, 0 otherwise (reply untouched).
KESTRA_HOST_API int32_t _api__function_dispatcher(kestra_id function, uint64_t code, uint64_t data, uint64_t* reply);
// The same for the plug-in of a geometry; built-in geometries leave the reply.
KESTRA_HOST_API int32_t _api__geom_dispatcher(kestra_id geometry, uint64_t code, uint64_t data, uint64_t* reply);

// A parameter of a function instance, found by its byte offset in the block.
// value: a float*, int32_t*, uint32_t* or, for text types, a char** whose
// buffer holds at least the size the host reported at binding + 1 bytes; at
// most that size is copied.
KESTRA_HOST_API int32_t _api__get_function_params(kestra_id function, int32_t type, const char* plugin, int32_t offset,
                                                  void* value);
// Stores the value (a null text is refused with 0); raises the target's
// PLUGIN_CHANGED_CALLBACK unless the target is itself being called (a
// plug-in's writes to its own block never do).
KESTRA_HOST_API int32_t _api__set_function_params_2(kestra_id function, int32_t type, const char* plugin,
                                                    int32_t offset, const void* value, int32_t size, int32_t host_a,
                                                    int32_t host_b, uint8_t host_flag);
// Plug-in type registered by the instance's class (2 container, 4 scene, 1 geometry).
KESTRA_HOST_API int32_t _api__get_function_type(kestra_id function);
KESTRA_HOST_API int32_t _api__function_set_active(kestra_id function, int32_t active);
KESTRA_HOST_API int32_t _api__function_get_active(kestra_id function);

// Kind tests of any plug-in instance: the flag is written, the result is 1
// when the id is an instance.
KESTRA_HOST_API int32_t _api__plugin_instance_is_geometry(kestra_id instance, int32_t* out);
KESTRA_HOST_API int32_t _api__plugin_instance_is_function(kestra_id instance, int32_t* out);
KESTRA_HOST_API int32_t _api__plugin_instance_is_script(kestra_id instance, int32_t* out);
// Plug-in name of the instance (host-owned), "" for none.
KESTRA_HOST_API const char* _api__get_plugin_instance_name(kestra_id instance);

// The geometry's type name: built-in types in upper case ("TEXT"), a geometry
// plug-in's registered name; "" for none. Host-owned.
KESTRA_HOST_API const char* _api__get_geom_type(kestra_id geometry);
// Counts a rebuild of the geometry.
KESTRA_HOST_API int32_t _api__rebuild_geom(kestra_id geometry);

KESTRA_END_C
