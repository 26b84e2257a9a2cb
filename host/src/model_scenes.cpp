// Scenes: root, name, scene functions, redraw, current camera.
#include "host_state.h"
#include "kestra/host_api.h"

using namespace kestra::host;

namespace {
// Substitutes the text "(null)" so the recorder's %s format never receives a null pointer.
const char* safe(const char* s) { return s ? s : "(null)"; }
}  // namespace

extern "C" {

// Treats the first entry of the scene's top list as its root. Returns 0 and leaves out untouched
// when the scene is unknown or has no top entries. Otherwise returns 1; out may be null to test
// only.
int32_t _api__scene_get_root(kestra_id scene, kestra_id* out) {
    state().record("_api__scene_get_root", "%d", (int32_t)scene);
    Scene* sc = state().scene(scene);
    if (!sc || sc->top.empty()) return 0;
    if (out) *out = sc->top.front();
    return 1;
}

int32_t _api__scene_has_root(kestra_id scene) {
    state().record("_api__scene_has_root", "%d", (int32_t)scene);
    Scene* sc = state().scene(scene);
    return sc && !sc->top.empty() ? 1 : 0;
}

const char* _api__scene_get_name(kestra_id scene) {
    state().record("_api__scene_get_name", "%d", (int32_t)scene);
    Scene* sc = state().scene(scene);
    // An unknown scene gives an empty string rather than null. For a known scene the pointer
    // refers to its name string, so it stays valid only while that scene and its name are
    // unchanged.
    return sc ? sc->name.c_str() : "";
}

// Searches the scene's function instances in order for the first whose plugin equals the given
// name. On every miss, including a null plugin or an unknown scene, out receives kNone and the
// result is 0.
int32_t _api__get_scene_function(kestra_id scene, kestra_id* out, const char* plugin) {
    state().record("_api__get_scene_function", "%d,%s", (int32_t)scene, safe(plugin));
    Scene* sc = state().scene(scene);
    if (sc && plugin)
        for (Id f : sc->functions)
            if (state().instance(f)->plugin == plugin) {
                if (out) *out = f;
                return 1;
            }
    if (out) *out = kNone;
    return 0;
}

kestra_id _api__scene_create_function(kestra_id scene, const char* path) {
    state().record("_api__scene_create_function", "%d,%s", (int32_t)scene, safe(path));
    if (!state().scene(scene) || !path) return kNone;
    // The plug-in name is derived by plugin_name_from_path with "BUILT_IN*FUNCTION*" as its second
    // argument; an empty result is refused with kNone.
    std::string name = plugin_name_from_path(path, "BUILT_IN*FUNCTION*");
    if (name.empty()) return kNone;
    kestra_id existing;
    // Calling twice with the same path returns the first instance instead of creating a second.
    if (_api__get_scene_function(scene, &existing, name.c_str())) return existing;
    return create_instance(name, kNone, scene);
}

int32_t _api__scene_delete_function(kestra_id scene, const char* plugin) {
    state().record("_api__scene_delete_function", "%d,%s", (int32_t)scene, safe(plugin));
    kestra_id f;
    // Only the first matching function is deleted; the result is 0 when none matches.
    if (!_api__get_scene_function(scene, &f, plugin)) return 0;
    delete_instance(f);
    return 1;
}

int32_t _api__scene_redraw(void) {
    state().record("_api__scene_redraw");
    State& s = state();
    Scene* sc = s.scene(s.current().scene);
    // With no current scene, the redraw is counted on the first scene in the scenes map; the call
    // returns 1 even when no scene exists at all.
    if (!sc && !s.scenes.empty()) sc = s.scenes.begin()->second.get();
    if (sc) ++sc->redraws;
    return 1;
}

int32_t _api__get_scene_current_camera(kestra_id scene) {
    state().record("_api__get_scene_current_camera", "%d", (int32_t)scene);
    Scene* sc = state().scene(scene);
    // An unknown scene reads as 0, which lies outside the settable range 1..16.
    return sc ? sc->current_camera : 0;
}

int32_t _api__set_scene_current_camera(kestra_id scene, int32_t number) {
    state().record("_api__set_scene_current_camera", "%d,%d", (int32_t)scene, number);
    Scene* sc = state().scene(scene);
    // Camera numbers are accepted only in 1..16; for example, 0 or 17 leaves the current camera
    // unchanged and returns 0.
    if (!sc || number < 1 || number > 16) return 0;
    sc->current_camera = number;
    return 1;
}

}  // extern "C"
