// Plug-in instances seen from other plug-ins: blocks, parameters by offset,
// kind tests, and the dispatcher.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host_state.h"
#include "kestra/host_api.h"

using namespace kestra::host;

namespace {

const char* safe(const char* s) { return s ? s : "(null)"; }

bool is_float_type(int32_t t) { return t == 1 || t == 29; }
bool is_text_type(int32_t t) { return t == 7 || t == 8 || t == 11 || t == 13 || t == 16; }

// Logs the call and appends a record before delivering, then fills in that record's reply and
// delivered flag. An instance with no class goes to the built-in function registered under its
// plug-in name. An instance with a class goes to its own dispatcher. With no instance, only a
// geometry call is tried, on a built-in geometry. Anything else is logged and returns 0.
int32_t dispatch(const char* name, Instance* inst, kestra_id target, bool geometry, uint64_t code, uint64_t data,
                 uint64_t* reply) {
    State& s = state();
    s.record(name, "%d,0x%llx", (int32_t)target, (unsigned long long)code);
    // The record is found again by index, not by reference: a delivery can dispatch again, and the
    // log's push_back may then reallocate the vector.
    size_t index = s.dispatch_log.size();
    s.dispatch_log.push_back(
        DispatchRecord{s.current().instance, target, geometry, code, data, 0, false, dispatch_text(code, data)});
    bool delivered = false;
    if (inst && !inst->cls) {
        auto builtin = s.builtin_functions.find(inst->plugin);
        delivered = builtin != s.builtin_functions.end() && builtin->second(*inst, code, data, reply);
    } else if (inst) {
        delivered = call_dispatcher(*inst, code, data, reply);
    } else if (geometry) {
        delivered = deliver_to_builtin_geometry(target, code, data, reply);
    }
    // Read only after delivery, so the record holds what the receiver wrote; with no reply pointer
    // the record keeps 0.
    s.dispatch_log[index].reply = reply ? *reply : 0;
    s.dispatch_log[index].delivered = delivered;
    return delivered ? 1 : 0;
}

// The parameter at the offset, only for a binding of the instance's own class:
// a binding of another class could name a longer text there than the caller's
// buffer holds.
const ParamDef* own_param(Instance* inst, const char* plugin, int32_t offset) {
    // Gives null for an unknown id, an instance without a class, a null class name, or a class
    // name that resolves to a different class.
    if (!inst || !inst->cls || !plugin || parameter_class(plugin) != inst->cls) return nullptr;
    return param_at(*inst->cls, offset);
}

}  // namespace

extern "C" {

int32_t _api__get_function_dataptr(kestra_id function, void** out) {
    state().record("_api__get_function_dataptr", "%d", (int32_t)function);
    Instance* inst = state().instance(function);
    if (!inst) return 0;
    // Returns 1 for any known instance even when out is null; the pointer handed back is the
    // instance's own block, not a copy.
    if (out) *out = inst->block;
    return 1;
}

int32_t _api__function_dispatcher(kestra_id function, uint64_t code, uint64_t data, uint64_t* reply) {
    Instance* inst = state().instance(function);
    // An id that names a geometry's instance is not dispatched here: with no instance and geometry
    // false, the call is logged and returns 0.
    if (inst && inst->geometry != kNone) inst = nullptr;
    return dispatch("_api__function_dispatcher", inst, function, false, code, data, reply);
}

int32_t _api__geom_dispatcher(kestra_id geometry, uint64_t code, uint64_t data, uint64_t* reply) {
    Geometry* g = state().geometry(geometry);
    // A geometry with a plug-in instance is dispatched to that instance. Otherwise inst stays null
    // and delivery goes to the built-in geometry path, which refuses unknown geometries.
    Instance* inst = g ? state().instance(g->instance) : nullptr;
    return dispatch("_api__geom_dispatcher", inst, geometry, true, code, data, reply);
}

int32_t _api__get_function_params(kestra_id function, int32_t type, const char* plugin, int32_t offset, void* value) {
    state().record("_api__get_function_params", "%d,%d,%s,%d", (int32_t)function, type, safe(plugin), offset);
    Instance* inst = state().instance(function);
    const ParamDef* p = own_param(inst, plugin, offset);
    if (!p || !value) return 0;
    // Every parameter is read through its text form and then converted to the requested type.
    std::string text = param_text(*inst, *p);
    if (is_text_type(type)) {
        // For a text type, value holds the address of the caller's buffer, not the buffer itself.
        char* buf = *static_cast<char**>(value);
        // Only a text parameter has a reported size the caller's buffer can hold.
        if (!buf || !is_text_kind(p->kind)) return 0;
        // At most the size reported at binding: the text capacity less the NUL.
        size_t n = std::min(text.size(), size_t(p->text_capacity - 1));
        // Example: a text capacity of 16 copies at most 15 characters and writes the NUL at index
        // 15.
        std::memcpy(buf, text.data(), n);
        buf[n] = 0;
    } else if (is_float_type(type)) {
        *static_cast<float*>(value) = std::strtof(text.c_str(), nullptr);
    } else if (type == 4) {
        *static_cast<uint32_t*>(value) = uint32_t(std::strtoul(text.c_str(), nullptr, 0));
    } else {
        *static_cast<int32_t*>(value) = int32_t(std::strtol(text.c_str(), nullptr, 0));
    }
    return 1;
}

// The value is turned into text and set as the editor would set it. host_a, host_b and host_flag
// are only logged.
int32_t _api__set_function_params_2(kestra_id function, int32_t type, const char* plugin, int32_t offset,
                                    const void* value, int32_t size, int32_t host_a, int32_t host_b,
                                    uint8_t host_flag) {
    state().record("_api__set_function_params_2", "%d,%d,%s,%d,%d,%d,%d,%d", (int32_t)function, type, safe(plugin),
                   offset, size, host_a, host_b, host_flag);
    Instance* inst = state().instance(function);
    const ParamDef* p = own_param(inst, plugin, offset);
    if (!p || !value) return 0;
    std::string text;
    char buf[64];
    if (is_text_type(type)) {
        const char* t = *static_cast<const char* const*>(value);
        if (!t) return 0;  // refused, as a host that reads it would fail
        text = t;
        // A positive size truncates: "abcdef" with size 3 becomes "abc". A size of zero or less
        // keeps the whole text.
        if (size > 0 && text.size() > size_t(size)) text.resize(size_t(size));
    } else if (is_float_type(type)) {
        // Nine significant digits are enough for any float to read back to the same value, e.g.
        // 0.1f gives "0.100000001".
        std::snprintf(buf, sizeof buf, "%.9g", double(*static_cast<const float*>(value)));
        text = buf;
    } else if (type == 4) {
        std::snprintf(buf, sizeof buf, "%u", *static_cast<const uint32_t*>(value));
        text = buf;
    } else {
        std::snprintf(buf, sizeof buf, "%d", *static_cast<const int32_t*>(value));
        text = buf;
    }
    // Returns 0 when the editor path refuses the value.
    return set_param_as_editor(*inst, *p, text, nullptr) ? 1 : 0;
}

int32_t _api__get_function_type(kestra_id function) {
    state().record("_api__get_function_type", "%d", (int32_t)function);
    Instance* inst = state().instance(function);
    // Gives 0 both for an unknown id and for an instance without a class.
    return inst && inst->cls ? inst->cls->type : 0;
}

int32_t _api__function_set_active(kestra_id function, int32_t active) {
    state().record("_api__function_set_active", "%d,%d", (int32_t)function, active);
    Instance* inst = state().instance(function);
    if (!inst) return 0;
    // Setting the flag it already has returns 1 and leaves the structure untouched.
    if (inst->active != (active != 0)) state().structure_changed();  // the frame calls active instances only
    inst->active = active != 0;
    return 1;
}

int32_t _api__function_get_active(kestra_id function) {
    state().record("_api__function_get_active", "%d", (int32_t)function);
    Instance* inst = state().instance(function);
    return inst && inst->active ? 1 : 0;
}

int32_t _api__plugin_instance_is_geometry(kestra_id instance, int32_t* out) {
    state().record("_api__plugin_instance_is_geometry", "%d", (int32_t)instance);
    Instance* inst = state().instance(instance);
    if (!inst) return 0;
    // A known instance counts as a geometry exactly when it belongs to one, and as a function
    // otherwise, so the two tests always answer opposite ways.
    if (out) *out = inst->geometry != kNone;
    return 1;
}

int32_t _api__plugin_instance_is_function(kestra_id instance, int32_t* out) {
    state().record("_api__plugin_instance_is_function", "%d", (int32_t)instance);
    Instance* inst = state().instance(instance);
    if (!inst) return 0;
    if (out) *out = inst->geometry == kNone;
    return 1;
}

int32_t _api__plugin_instance_is_script(kestra_id instance, int32_t* out) {
    state().record("_api__plugin_instance_is_script", "%d", (int32_t)instance);
    // Script ids are tested before instances; an id that is neither a script nor an instance
    // returns 0.
    if (is_script_instance(instance)) {
        if (out) *out = 1;
        return 1;
    }
    Instance* inst = state().instance(instance);
    if (!inst) return 0;
    if (out) *out = 0;
    return 1;
}

const char* _api__get_plugin_instance_name(kestra_id instance) {
    state().record("_api__get_plugin_instance_name", "%d", (int32_t)instance);
    // A script name wins over an instance's. The instance case returns a pointer into the
    // instance's plug-in string, so it stays valid only while that instance lives.
    if (const char* script = script_instance_name(instance)) return script;
    Instance* inst = state().instance(instance);
    return inst ? inst->plugin.c_str() : "";
}

const char* _api__get_geom_type(kestra_id geometry) {
    state().record("_api__get_geom_type", "%d", (int32_t)geometry);
    Geometry* g = state().geometry(geometry);
    return g ? g->type.c_str() : "";
}

int32_t _api__rebuild_geom(kestra_id geometry) {
    state().record("_api__rebuild_geom", "%d", (int32_t)geometry);
    Geometry* g = state().geometry(geometry);
    if (!g) return 0;
    // Nothing is rebuilt; the count lets a test see how many rebuilds were asked for.
    ++g->rebuilds;
    return 1;
}

}  // extern "C"
