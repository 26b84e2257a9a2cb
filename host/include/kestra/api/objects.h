// Object ids, validity, lookups by kind and the calling context.
#pragma once
#include "kestra/api/types.h"

KESTRA_BEGIN_C

// Non-zero while the object exists.
KESTRA_HOST_API int32_t _api__object_valid(kestra_id id);
// Writes whether the object is of the host class `class_code`; 0 when the id
// is not an object.
KESTRA_HOST_API int32_t _api__is_class(kestra_id id, int32_t class_code, bool* out);

// Lookups by name: the first match in depth-first order, searched in the
// calling instance's scene first, then in every scene by id. Kind "" / 64 is a
// container; any other kind is that part of the container of that name.
KESTRA_HOST_API kestra_id _api__get_objectid(const char* name, const char* kind, int32_t code);
KESTRA_HOST_API kestra_id _api__get_objectid_global(const char* name, const char* kind, int32_t code);
// The part of that kind of the calling instance's container.
KESTRA_HOST_API kestra_id _api__get_objectid_local(const char* kind, int32_t code);
// The part of that kind of the given container.
KESTRA_HOST_API kestra_id _api__get_objectid_from_id(kestra_id container, const char* kind, int32_t code);
// The number itself when an object of that id exists, else -1.
KESTRA_HOST_API kestra_id _api__get_objectid_from_objectid(uint32_t number);
// The container that holds the instance being called.
KESTRA_HOST_API kestra_id _api__get_objectid_from_current_object(void);

// Cameras: number -1 is the scene's current render camera, 1 to 16 the others.
KESTRA_HOST_API kestra_id _api__get_cameraid(int32_t number, const char* kind, int32_t code);
KESTRA_HOST_API kestra_id _api__get_cameraid_local(const char* kind, int32_t code);

// The calling context: answers for the instance whose entry point is running
// (-1 outside any call).
KESTRA_HOST_API kestra_id _api__get_local_container(void);
KESTRA_HOST_API kestra_id _api__get_sceneid_local(void);
KESTRA_HOST_API kestra_id _api__plugin_instance_local(void);

// Memory the host hands out comes from malloc.
KESTRA_HOST_API void _api__free_memory(void* memory);

KESTRA_END_C
