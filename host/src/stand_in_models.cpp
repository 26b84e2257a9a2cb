// The test API of the model areas: parameter classes, geometry, shared
// memory, container parts.
#include "host_state.h"
#include "shared_memory_state.h"
#include "kestra/stand_in.h"

namespace kestra::host {

bool StandIn::add_geometry_class(const std::string& class_name, const std::string& geometry_type,
                                 const std::vector<GeometryParamSpec>& params) {
  return kestra::host::add_geometry_class(class_name, geometry_type, params);
}

std::optional<std::string> StandIn::geometry_param(Id geometry, const std::string& name) const {
  State& s = state();
  Geometry* g = s.geometry(geometry);
  if (!g) return std::nullopt;
  if (Instance* inst = s.instance(g->instance)) {
    const ParamDef* p = inst->cls ? inst->cls->find(name) : nullptr;
    if (!p) return std::nullopt;
    return param_text(*inst, *p);
  }
  const PluginClass* cls = builtin_geometry_class(g->type);
  const ParamDef* p = cls ? cls->find(name) : nullptr;
  if (p) return builtin_geometry_value(*g, *p);
  auto it = g->params.find(name);
  if (it == g->params.end()) return std::nullopt;
  return it->second;
}

}  // namespace kestra::host

// ---- shared memory ----

namespace kestra::host {

Id StandIn::shared_memory(Id scene) { return shm_scene_map(scene); }
Id StandIn::global_shared_memory() { return shm_global_map(1); }
Id StandIn::distributed_shared_memory() { return shm_global_map(2); }

bool StandIn::write_shared_memory(Id map, const std::string& key, const std::string& text) {
  state().record("StandIn::write_shared_memory", "%d,%s", int32_t(map), key.c_str());
  return shm_write(map, key, variant_of_string(text), kNone);
}

std::optional<std::string> StandIn::shared_memory_variant(Id map, const std::string& key) const {
  ShmMap* m = shm_map(map);
  if (!m) return std::nullopt;
  auto it = m->values.find(key);
  if (it == m->values.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> StandIn::shared_memory_text(Id map, const std::string& key) const {
  auto v = shared_memory_variant(map, key);
  if (!v) return std::nullopt;
  return string_of_variant(*v);
}

void StandIn::deliver_shared_memory_notices() { deliver_shm_notices(); }

std::vector<StandIn::SharedMemoryNotice> StandIn::shared_memory_notices() const {
  std::vector<SharedMemoryNotice> out;
  for (const auto& n : shm().delivered) out.push_back({n.instance, n.map, n.key});
  return out;
}

void StandIn::clear_shared_memory_notices() { shm().delivered.clear(); }

std::vector<StandIn::SharedMemoryNotice> StandIn::shared_memory_registrations() const {
  std::vector<SharedMemoryNotice> out;
  for (const auto& [inst, map, key] : shm().registrations) out.push_back({inst, map, key});
  return out;
}

}  // namespace kestra::host
