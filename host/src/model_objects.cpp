// Object validity, class tests, lookups by kind and the calling context.
#include <cstdlib>
#include <cstring>

#include "host_state.h"
#include "kestra/host_api.h"

using namespace kestra::host;

namespace {

// Null strings are shown as "(null)", so a record can format any name or kind with %s.
const char* safe(const char* s) { return s ? s : "(null)"; }

// The part of a container of the given kind: the container itself for 64,
// its geometry for 72, otherwise whatever a model area registered.
Id part_of(Id container, int32_t code) {
    State& s = state();
    Container* c = s.container(container);
    if (!c) return kNone;
    if (code == kClassContainer) return c->id;
    if (code == kClassGeometry) return c->geometry;
    // An unknown container has already returned kNone, so a registered lookup is only ever called
    // for a container that exists; a code nobody registered also gives kNone.
    auto it = s.part_lookup.find(code);
    return it == s.part_lookup.end() ? kNone : it->second(container);
}

// The name first resolves to a container and then to that container's part of the given code; a
// null name or a failure at either step gives kNone.
Id lookup(const char* name, int32_t code, Id preferred_scene) {
    if (!name) return kNone;
    Id c = find_container_by_name(name, preferred_scene);
    return c == kNone ? kNone : part_of(c, code);
}

// Numbers run 1 to 16 and map to cameras[number - 1], so camera 3 is cameras[2]; -1 stands for the
// scene's current camera; 0, 17 or an out-of-range current camera gives kNone.
Id camera_of(Id scene, int32_t number) {
    Scene* sc = state().scene(scene);
    if (!sc) {
        // Outside any call: the first scene.
        if (state().scenes.empty()) return kNone;
        // The first scene is whatever scenes.begin() yields.
        sc = state().scenes.begin()->second.get();
    }
    if (number == -1) number = sc->current_camera;
    if (number < 1 || number > 16) return kNone;
    return sc->cameras[number - 1];
}

}  // namespace

extern "C" {

// Each entry point records its name and arguments before it does anything; ids are cast to int32_t
// for the record.
int32_t _api__object_valid(kestra_id id) {
    state().record("_api__object_valid", "%d", (int32_t)id);
    return state().valid(id) ? 1 : 0;
}

// A return of 1 means the object exists, and out then says whether its class matches; for an
// unknown id it returns 0 and leaves out untouched.
int32_t _api__is_class(kestra_id id, int32_t class_code, bool* out) {
    state().record("_api__is_class", "%d,%d", (int32_t)id, class_code);
    const ObjectRecord* o = state().object(id);
    if (!o) return 0;
    if (out) *out = o->class_code == class_code;
    return 1;
}

// The kind text is only recorded; the lookup prefers the scene of the current call.
kestra_id _api__get_objectid(const char* name, const char* kind, int32_t code) {
    state().record("_api__get_objectid", "%s,%s,%d", safe(name), safe(kind), code);
    return lookup(name, code, state().current().scene);
}

kestra_id _api__get_objectid_global(const char* name, const char* kind, int32_t code) {
    state().record("_api__get_objectid_global", "%s,%s,%d", safe(name), safe(kind), code);
    return lookup(name, code, kNone);
}

// The part is taken from the container of the current call.
kestra_id _api__get_objectid_local(const char* kind, int32_t code) {
    state().record("_api__get_objectid_local", "%s,%d", safe(kind), code);
    return part_of(state().current().container, code);
}

kestra_id _api__get_objectid_from_id(kestra_id container, const char* kind, int32_t code) {
    state().record("_api__get_objectid_from_id", "%d,%s,%d", (int32_t)container, safe(kind), code);
    return part_of(container, code);
}

// Object ids are the numbers themselves, so a valid number comes back unchanged.
kestra_id _api__get_objectid_from_objectid(uint32_t number) {
    state().record("_api__get_objectid_from_objectid", "%d", (int32_t)number);
    return state().valid(number) ? number : kNone;
}

kestra_id _api__get_objectid_from_current_object(void) {
    state().record("_api__get_objectid_from_current_object");
    return state().current().container;
}

// The kind and code are only recorded; the camera comes from the current scene, or from the first
// scene outside any call.
kestra_id _api__get_cameraid(int32_t number, const char* kind, int32_t code) {
    state().record("_api__get_cameraid", "%d,%s,%d", number, safe(kind), code);
    return camera_of(state().current().scene, number);
}

kestra_id _api__get_cameraid_local(const char* kind, int32_t code) {
    state().record("_api__get_cameraid_local", "%s,%d", safe(kind), code);
    return camera_of(state().current().scene, -1);
}

kestra_id _api__get_local_container(void) {
    state().record("_api__get_local_container");
    return state().current().container;
}

kestra_id _api__get_sceneid_local(void) {
    state().record("_api__get_sceneid_local");
    return state().current().scene;
}

kestra_id _api__plugin_instance_local(void) {
    state().record("_api__plugin_instance_local");
    return state().current().instance;
}

// Memory given back here is released with std::free, so it must come from the malloc family.
void _api__free_memory(void* memory) {
    state().record("_api__free_memory");
    std::free(memory);
}

}  // extern "C"
