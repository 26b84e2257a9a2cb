// The registry of parameter classes (every loaded plug-in class and the
// built-in geometry classes) and binding a parameter by (class, name).
#include <algorithm>
#include <cstring>

#include "host_state.h"
#include "kestra/host_api.h"

namespace kestra::host {

namespace {

struct BuiltinClass {
  PluginClass cls;
  std::string geometry_type;  // the type name _api__get_geom_type gives
};

ParamDef builtin_param(const char* name, ParamKind kind, int32_t offset) {
  ParamDef p;
  p.name = p.label = name;
  p.kind = kind;
  p.offset = offset;
  p.size = is_text_kind(kind) ? 8 : 4;
  return p;
}

// Built-in geometry classes. Later plug-ins add theirs here ("Graph", ...).
std::vector<BuiltinClass> make_builtins() {
  std::vector<BuiltinClass> out;
  BuiltinClass text;
  text.cls.name = "Text";
  text.cls.type = KESTRA_PLUGIN_TYPE_GEOMETRY;
  text.geometry_type = "TEXT";
  ParamDef t = builtin_param("text", ParamKind::Text, 0);
  t.text_capacity = 65536 + 1;  // multi-line text: 64 KiB and its terminator
  ParamDef k = builtin_param("kerning", ParamKind::Float, 8);
  k.float_min = -1000;
  k.float_max = 1000;
  text.cls.params = {t, k};
  out.push_back(std::move(text));
  for (auto& b : out) {
    int32_t n = 0;
    for (auto& p : b.cls.params) p.number = ++n;
  }
  return out;
}

const std::vector<BuiltinClass>& builtins() {
  static const std::vector<BuiltinClass> b = make_builtins();
  return b;
}

}  // namespace

const ParamDef* param_at(const PluginClass& cls, int32_t offset) {
  if (offset >= kBoundOffsetBias) offset -= kBoundOffsetBias;
  return cls.by_offset(offset);
}

const PluginClass* parameter_class(const std::string& name) {
  if (const PluginClass* c = state().find_class(name)) return c;
  for (const auto& b : builtins())
    if (b.cls.name == name || b.geometry_type == name) return &b.cls;
  return nullptr;
}

const PluginClass* builtin_geometry_class(const std::string& type) {
  for (const auto& b : builtins())
    if (b.geometry_type == type) return &b.cls;
  return nullptr;
}

std::string builtin_geometry_value(const Geometry& g, const ParamDef& p) {
  auto it = g.params.find(p.name);
  if (it != g.params.end()) return it->second;
  if (is_text_kind(p.kind)) return p.text_default;
  return p.kind == ParamKind::Float ? "0" : std::to_string(p.int_default);
}

}  // namespace kestra::host

using namespace kestra::host;

extern "C" int32_t _api__set_plugin_parameter_2(const char* plugin, const char* parameter, void* record,
                                                int32_t* offset, int32_t* size, int32_t* host_a, int32_t* host_b,
                                                uint8_t* host_flag) {
  state().record("_api__set_plugin_parameter_2", "%s,%s", plugin ? plugin : "(null)",
                 parameter ? parameter : "(null)");
  if (!plugin || !parameter) return 0;
  const PluginClass* cls = parameter_class(plugin);
  const ParamDef* p = cls ? cls->find(parameter) : nullptr;
  // Push buttons and user data have no value to bind.
  if (!p || p->offset < 0 || p->kind == ParamKind::UserData) return 0;
  int32_t type = type_code_of(p->kind);
  if (record) std::memcpy(record, &type, sizeof type);
  if (offset) *offset = p->offset + kBoundOffsetBias;
  if (size) *size = is_text_kind(p->kind) ? p->text_capacity - 1 : 4;
  if (host_a) *host_a = p->number;
  if (host_b) *host_b = 0;
  if (host_flag) *host_flag = 0;
  return 1;
}
