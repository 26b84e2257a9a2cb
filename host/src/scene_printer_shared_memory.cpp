// Shared memory in the scene listing: every key of the scene's map and of the
// global and the distributed map, with its value as the host keeps it (the
// variant text, "s:text", "i:42", ...).
#include "scene_printer_parts.h"
#include "shared_memory_state.h"

namespace kestra::host {

namespace {

void list_map(const ShmMap* map, const std::string& where, SceneListing& out) {
    if (!map) return;
    for (const auto& [key, value] : map->values) out[where + ": " + key] = value;
}

}  // namespace

void list_shared_memory(Id scene, SceneListing& out) {
    const ShmState& s = shm();
    if (auto it = s.scene_maps.find(scene); it != s.scene_maps.end())
        list_map(shm_map(it->second), "scene shared memory", out);
    list_map(shm_map(s.global_map), "global shared memory", out);
    list_map(shm_map(s.distributed_map), "distributed shared memory", out);
}

}  // namespace kestra::host
