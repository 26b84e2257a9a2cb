// The test API of the model areas: parameter classes, geometry, shared
// memory, container parts.
#include "host_state.h"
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
