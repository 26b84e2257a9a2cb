// Shared script memory: maps of keys to variant texts (one per scene made on
// first request, one global, one distributed) and change notices per
// (instance, map, key), delivered at the start of a frame.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <tuple>

#include "host_state.h"
#include "kestra/host_api.h"
#include "shared_memory_state.h"

namespace kestra::host {

namespace {

const char* safe(const char* s) { return s ? s : "(null)"; }

// Notices match on instance, map and key, which keeps the pending queue free of duplicates.
bool same_notice(const ShmNotice& a, const ShmNotice& b) {
    return a.instance == b.instance && a.map == b.map && a.key == b.key;
}

}  // namespace

// Creates the shared-memory state once and never frees it. The frame, instance-cleanup and
// scene-deletion hooks are registered in the same step, so they exist exactly once.
ShmState& shm() {
    static ShmState* s = [] {
        auto* st = new ShmState();
        State& hs = state();
        // Hooks: notices at the start of a frame, before the per-frame calls;
        // registrations go with their instance; a scene's map with its scene.
        hs.before_frame.push_back([] { deliver_shm_notices(); });
        hs.on_instance_cleanup.push_back([](Id instance) { drop_shm_registrations(instance); });
        // Deleting a scene removes its map, releases the map id and drops every registration on
        // that map. Notices already queued for that map are then skipped at delivery, because
        // their registrations are gone.
        hs.on_scene_deleted.push_back([](Id scene) {
            auto it = shm().scene_maps.find(scene);
            if (it == shm().scene_maps.end()) return;
            Id map = it->second;
            shm().scene_maps.erase(it);
            shm().maps.erase(map);
            state().drop_id(map);
            auto& regs = shm().registrations;
            // erase returns the next iterator, so the loop only advances by itself when the entry
            // is kept.
            for (auto r = regs.begin(); r != regs.end();) r = std::get<1>(*r) == map ? regs.erase(r) : std::next(r);
        });
        return st;
    }();
    return *s;
}

namespace {
// The hooks are in place before any plug-in runs.
[[maybe_unused]] const bool hooks_installed = (shm(), true);
}  // namespace

ShmMap* shm_map(Id id) {
    auto it = shm().maps.find(id);
    return it == shm().maps.end() ? nullptr : &it->second;
}

// Each map gets an id of the shared-memory class, with no parent. The scope passed by the callers
// below is 0 for a scene map, 1 for the global map and 2 for the distributed map.
Id shm_new_map(Id scene, int32_t scope) {
    Id id = state().new_id(ObjectKind::Other, kClassSharedMemory, kNone, scene);
    ShmMap m;
    m.id = id;
    m.scene = scene;
    m.scope = scope;
    shm().maps[id] = std::move(m);
    return id;
}

// One map per scene, made on first request; an unknown scene gives kNone and creates nothing.
Id shm_scene_map(Id scene) {
    if (!state().scene(scene)) return kNone;
    auto it = shm().scene_maps.find(scene);
    if (it != shm().scene_maps.end()) return it->second;
    Id id = shm_new_map(scene, 0);
    shm().scene_maps[scene] = id;
    return id;
}

Id shm_global_map(int32_t scope) {
    // Scope 1 selects the global slot and any other value the distributed one. The slot is bound
    // by reference, so the new id is stored there on first use.
    Id& id = scope == 1 ? shm().global_map : shm().distributed_map;
    if (id == kNone) id = shm_new_map(kNone, scope);
    return id;
}

// A write replaces the value and queues one notice for each instance registered on that map and
// key, except the writer. A second write before the next frame adds no second notice for the same
// instance.
bool shm_write(Id map, const std::string& key, const std::string& variant, Id writer) {
    ShmMap* m = shm_map(map);
    if (!m) return false;
    m->values[key] = variant;
    for (const auto& [inst, rmap, rkey] : shm().registrations) {
        if (rmap != map || rkey != key || inst == writer) continue;
        ShmNotice n{inst, map, key};
        auto& pending = shm().pending;
        if (std::none_of(pending.begin(), pending.end(), [&](const ShmNotice& p) { return same_notice(p, n); }))
            pending.push_back(n);
    }
    return true;
}

void deliver_shm_notices() {
    // Notices raised while delivering (a callback writes a key) wait for the
    // next frame, so one frame never loops.
    std::vector<ShmNotice> batch;
    // Swapping empties the shared queue first, so notices raised by callbacks during delivery go
    // into the fresh queue.
    batch.swap(shm().pending);
    for (const ShmNotice& n : batch) {
        if (!shm().registrations.count({n.instance, n.map, n.key})) continue;  // unregistered meanwhile
        Instance* inst = state().instance(n.instance);
        if (!inst) continue;
        // delivered keeps every notice handed to an instance, in delivery order.
        shm().delivered.push_back(n);
        call_shm_changed(*inst, n.map, n.key.c_str());
    }
}

// Removes both the instance's registrations and its queued notices, so nothing is delivered to it
// afterwards.
void drop_shm_registrations(Id instance) {
    auto& regs = shm().registrations;
    for (auto r = regs.begin(); r != regs.end();) r = std::get<0>(*r) == instance ? regs.erase(r) : std::next(r);
    auto& pending = shm().pending;
    pending.erase(
        std::remove_if(pending.begin(), pending.end(), [&](const ShmNotice& n) { return n.instance == instance; }),
        pending.end());
}

}  // namespace kestra::host

using namespace kestra::host;

extern "C" {

int32_t _api__scene_get_shared_script_memory(kestra_id scene) {
    state().record("_api__scene_get_shared_script_memory", "%d", (int32_t)scene);
    // Gives kNone for an unknown scene, as shm_scene_map creates no map in that case.
    return int32_t(shm_scene_map(scene));
}

int32_t _api__global_get_shared_script_memory(void) {
    state().record("_api__global_get_shared_script_memory");
    return int32_t(shm_global_map(1));
}

int32_t _api__global_get_distributed_shared_script_memory(void) {
    state().record("_api__global_get_distributed_shared_script_memory");
    return int32_t(shm_global_map(2));
}

int32_t _api__is_class_SharedMemory(kestra_id map) {
    state().record("_api__is_class_SharedMemory", "%d", (int32_t)map);
    return shm_map(map) ? 1 : 0;
}

int32_t _api__shared_script_memory_has_key(kestra_id map, const char* key) {
    state().record("_api__shared_script_memory_has_key", "%d,%s", (int32_t)map, safe(key));
    ShmMap* m = shm_map(map);
    return m && key && m->values.count(key) ? 1 : 0;
}

int32_t _api__shared_script_memory_create_key(kestra_id map, const char* key) {
    state().record("_api__shared_script_memory_create_key", "%d,%s", (int32_t)map, safe(key));
    ShmMap* m = shm_map(map);
    if (!m || !key) return 0;
    // emplace leaves an existing key's value alone. Creating a key that is already present still
    // returns 1 without clearing it, and no notice is raised.
    m->values.emplace(key, "");
    return 1;
}

int32_t _api__shared_script_memory_delete_key(kestra_id map, const char* key) {
    state().record("_api__shared_script_memory_delete_key", "%d,%s", (int32_t)map, safe(key));
    ShmMap* m = shm_map(map);
    // Returns 1 only when a key was actually removed; deleting raises no notice.
    return m && key && m->values.erase(key) ? 1 : 0;
}

int32_t _api__shared_script_memory_set_value(kestra_id map, const char* key, const char* variant) {
    State& s = state();
    s.record("_api__shared_script_memory_set_value", "%d,%s,%s", (int32_t)map, safe(key), safe(variant));
    if (!key) return 0;
    // A null variant is stored as empty text. The running instance counts as the writer, so it is
    // not notified of its own change.
    return shm_write(map, key, variant ? variant : "", s.current().instance) ? 1 : 0;
}

// out points into the stored string, so it stays valid only until that key is overwritten or
// deleted, or its map is removed.
int32_t _api__shared_script_memory_find(kestra_id map, const char* key, const char** out) {
    state().record("_api__shared_script_memory_find", "%d,%s", (int32_t)map, safe(key));
    ShmMap* m = shm_map(map);
    if (!m || !key || !out) return 0;
    auto it = m->values.find(key);
    if (it == m->values.end()) return 0;
    *out = it->second.c_str();
    return 1;
}

int32_t _api__shared_script_memory_get_all_keys(kestra_id map, kestra_byte_string_list* out) {
    state().record("_api__shared_script_memory_get_all_keys", "%d", (int32_t)map);
    ShmMap* m = shm_map(map);
    if (!m || !out) return 0;
    std::vector<std::string> keys;
    for (const auto& [k, v] : m->values) keys.push_back(k);
    fill_host_list(*out, keys);
    return 1;
}

int32_t _api__shared_memory_register_changed_callback(kestra_id map, const char* key) {
    State& s = state();
    s.record("_api__shared_memory_register_changed_callback", "%d,%s", (int32_t)map, safe(key));
    // Registrations belong to the instance that is running when this is called; with no valid
    // current instance the call fails.
    Id inst = s.current().instance;
    if (!shm_map(map) || !key || !s.instance(inst)) return 0;
    shm().registrations.insert({inst, map, key});
    return 1;
}

int32_t _api__shared_memory_unregister_changed_callback(kestra_id map, const char* key) {
    State& s = state();
    s.record("_api__shared_memory_unregister_changed_callback", "%d,%s", (int32_t)map, safe(key));
    Id inst = s.current().instance;
    if (!key) return 0;
    // Only the calling instance's own registration can be removed; an entry that is absent just
    // yields 0.
    return shm().registrations.erase({inst, map, key}) ? 1 : 0;
}

}  // extern "C"
