// The container tree and the functions and geometry a container carries.
#pragma once
#include "kestra/api/types.h"

KESTRA_BEGIN_C

// Moves: the id is overwritten with the neighbour; past an edge it becomes -1
// and the result is 0. level_up/level_down behave as level_up_2/level_down_2.
KESTRA_HOST_API int32_t _api__container_next(kestra_id* id);
KESTRA_HOST_API int32_t _api__container_prev(kestra_id* id);
KESTRA_HOST_API int32_t _api__container_level_up(kestra_id* id);
KESTRA_HOST_API int32_t _api__container_level_down(kestra_id* id);
KESTRA_HOST_API int32_t _api__container_level_up_2(kestra_id* id);
KESTRA_HOST_API int32_t _api__container_level_down_2(kestra_id* id);
// Direction 1 next sibling, 2 previous sibling, 3 first child, 4 parent.
KESTRA_HOST_API int32_t _api__container_has_neighbour(kestra_id id, int32_t direction);

// Host-owned name, valid until the container is renamed or deleted ("" for none).
KESTRA_HOST_API const char* _api__container_get_name(kestra_id id);
KESTRA_HOST_API int32_t _api__container_set_name(kestra_id id, const char* name);
KESTRA_HOST_API int32_t _api__container_set_active(kestra_id id, int32_t active);
// 1 active, 0 inactive or no container.
KESTRA_HOST_API int32_t _api__container_get_active(kestra_id id);
KESTRA_HOST_API int32_t _api__container_set_geometry_active(kestra_id id, int32_t active);
KESTRA_HOST_API int32_t _api__container_get_geometry_active(kestra_id id);

// Child lookups: the id as result (-1 when none).
KESTRA_HOST_API kestra_id _api__container_find_sub_container_by_name(kestra_id id, const char* name);
KESTRA_HOST_API kestra_id _api__container_get_sub_container_by_index(kestra_id id, int32_t index);
// Position among the siblings, from 0 (-1 for no container).
KESTRA_HOST_API int32_t _api__container_get_local_index(kestra_id id);

// Function plug-ins, one per plug-in name.
KESTRA_HOST_API int32_t _api__container_get_function(kestra_id id, kestra_id* out, const char* plugin);
// Writes at most capacity entries: the ids in order, then -1 when there is
// room. 0 when the container does not exist.
KESTRA_HOST_API int32_t _api__container_get_function_plugins(kestra_id id, kestra_id* ids, int32_t capacity);
// path: "BUILT_IN*FUNCTION*<plug-in name>" or the plain name. Returns the
// existing instance of that name or the new one, -1 on failure.
KESTRA_HOST_API kestra_id _api__container_create_function(kestra_id id, const char* path);
// By plug-in name; clean-up is deferred while the instance is being called.
KESTRA_HOST_API int32_t _api__container_delete_function(kestra_id id, const char* plugin);

KESTRA_HOST_API int32_t _api__container_get_geometry(kestra_id id, kestra_id* out);
// type: "BUILT_IN*GEOM*<type>" or the plain type name: a built-in type in
// upper case ("TEXT", ...) or the name of a geometry plug-in. Replaces any
// geometry the container had.
KESTRA_HOST_API kestra_id _api__container_create_geometry(kestra_id id, const char* type);
KESTRA_HOST_API int32_t _api__container_delete_geometry(kestra_id id);

// Deletes the container with its subtree, functions and geometry.
KESTRA_HOST_API int32_t _api__container_delete(kestra_id id);
// Deletes every child (with subtrees) of the container.
KESTRA_HOST_API int32_t _api__container_delete_under(kestra_id id);

KESTRA_END_C
