/*
 * Returns the scene's function for a plug-in, creating it under the "BUILT_IN*FUNCTION*" path when
 * the scene has none yet, and returns KESTRA_NO_ID when even creation yields none.
 */
#include "fontis_shared/SceneFunction.h"

#include <string>

#include "kestra/host_api.h"

namespace fontis {

kestra_id sceneFunction(const char* plugin) {
    const kestra_id scene = _api__get_sceneid_local();
    kestra_id f = KESTRA_NO_ID;
    // A nonzero return with a real id means the function already exists; otherwise it is created
    // and looked up again.
    if (_api__get_scene_function(scene, &f, plugin) != 0 && f != KESTRA_NO_ID) return f;
    const std::string path = std::string("BUILT_IN*FUNCTION*") + plugin;
    _api__scene_create_function(scene, path.c_str());
    f = KESTRA_NO_ID;
    if (_api__get_scene_function(scene, &f, plugin) == 0) f = KESTRA_NO_ID;
    return f;
}

}  // namespace fontis
