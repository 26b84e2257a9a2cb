// Scenes: root, name, scene functions, redraw.
#pragma once
#include "kestra/api/types.h"

KESTRA_BEGIN_C

// The root is the first top-level container; the others are its siblings.
KESTRA_HOST_API int32_t _api__scene_get_root(kestra_id scene, kestra_id* out);
KESTRA_HOST_API int32_t _api__scene_has_root(kestra_id scene);
// Full name with '/' separators ("Show/MyScene"); host-owned, "" for none.
KESTRA_HOST_API const char* _api__scene_get_name(kestra_id scene);
KESTRA_HOST_API int32_t _api__get_scene_function(kestra_id scene, kestra_id* out, const char* plugin);
// path: "BUILT_IN*FUNCTION*<plug-in name>"; an existing instance is returned.
KESTRA_HOST_API kestra_id _api__scene_create_function(kestra_id scene, const char* path);
KESTRA_HOST_API int32_t _api__scene_delete_function(kestra_id scene, const char* plugin);
// Counts a redraw of the calling instance's scene.
KESTRA_HOST_API int32_t _api__scene_redraw(void);
// Camera number (1 to 16) of the scene's current camera.
KESTRA_HOST_API int32_t _api__get_scene_current_camera(kestra_id scene);
KESTRA_HOST_API int32_t _api__set_scene_current_camera(kestra_id scene, int32_t number);

KESTRA_END_C
