// Shared-memory maps and change notices (host/src/model_shared_memory.cpp),
// and host lists of byte strings (host/src/model_variants.cpp).
#pragma once

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "host_state.h"
#include "kestra/api/shared_memory.h"

namespace kestra::host {

// Host class code of a shared-memory map (ours: _api__is_class answers it).
constexpr int32_t kClassSharedMemory = 200;

struct ShmMap {
    Id id = kNone;
    Id scene = kNone;                           // kNone for the global and the distributed map
    int32_t scope = 0;                          // 0 scene, 1 global, 2 distributed
    std::map<std::string, std::string> values;  // key -> variant text
};

struct ShmNotice {
    Id instance = kNone;
    Id map = kNone;
    std::string key;
};

struct ShmState {
    std::map<Id, ShmMap> maps;
    std::map<Id, Id> scene_maps;  // scene -> map
    Id global_map = kNone;
    Id distributed_map = kNone;
    std::set<std::tuple<Id, Id, std::string>> registrations;  // (instance, map, key)
    std::vector<ShmNotice> pending;                           // in order of the writes, one per (instance, map, key)
    std::vector<ShmNotice> delivered;                         // every notice delivered, for tests
};

ShmState& shm();
ShmMap* shm_map(Id id);
Id shm_scene_map(Id scene);
Id shm_global_map(int32_t scope);  // 1 global, 2 distributed
// Stores the variant text and queues notices for every registration on
// (map, key) but the writer's. False for no map.
bool shm_write(Id map, const std::string& key, const std::string& variant, Id writer);
void deliver_shm_notices();
void drop_shm_registrations(Id instance);

// Variant text of a string, as _api__variant_variable_init_string makes it.
std::string variant_of_string(const std::string& text);
// The text of a variant, as _api__variant_variable_get_string gives it.
std::string string_of_variant(const std::string& variant);

// Fills a host list (given empty) with malloc'ed items.
void fill_host_list(kestra_byte_string_list& out, const std::vector<std::string>& items);

}  // namespace kestra::host
