// Geometry parameters: a built-in geometry's values (kept as text, as the
// command interpreter and scene files hold them) and the parameters of a
// geometry plug-in's instance.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>

#include "host_state.h"
#include "kestra/host_api.h"

using namespace kestra::host;

namespace kestra::host {

namespace {

// The cost of one entry is its name length plus its value length plus a fixed per-record amount;
// the hook, if set, is told each time an entry of the geometry is measured.
size_t sized(const Geometry& g, const std::string& name, const std::string& value) {
    if (state().geometry_value_sized) state().geometry_value_sized(g.id);
    return name.size() + value.size() + kGeometryParamRecordBytes;
}

}  // namespace

// param_bytes must equal the summed cost of every entry in params, which holds only while every
// write passes through here.
bool set_geometry_value(Geometry& g, const std::string& name, const std::string& value, size_t bound) {
    const auto it = g.params.find(name);
    const size_t old = it == g.params.end() ? 0 : sized(g, name, it->second);
    // The old entry's cost is swapped for the new one. Example: param_bytes 100, with "a"="xy"
    // (cost 3+R) replaced by "a"="xyz" (cost 4+R), gives 101.
    const size_t total = g.param_bytes - old + sized(g, name, value);
    // A refused write leaves both the value and the running total untouched.
    if (total > bound) return false;
    if (it == g.params.end())
        g.params.emplace(name, value);
    else
        it->second = value;
    g.param_bytes = total;
    return true;
}

}  // namespace kestra::host

namespace {

const char* safe(const char* s) { return s ? s : "(null)"; }

bool is_float_type(int32_t t) { return t == 1 || t == 29; }
bool is_text_type(int32_t t) { return t == 7 || t == 8 || t == 11 || t == 13 || t == 16; }

// The class and parameter a geometry call addresses; the class name the
// caller bound must name the geometry's own class.
struct Target {
    Geometry* g = nullptr;
    Instance* inst = nullptr;  // the geometry plug-in's instance, if any
    const ParamDef* p = nullptr;
};

// Any failure returns an all-null Target, so callers need only test p. The class to match is the
// plug-in instance's class when the geometry has an instance, and the built-in class for its type
// otherwise.
Target find(kestra_id geometry, const char* plugin, int32_t offset) {
    Target t;
    t.g = state().geometry(geometry);
    if (!t.g || !plugin) return {};
    const PluginClass* bound = parameter_class(plugin);
    const PluginClass* own = nullptr;
    if ((t.inst = state().instance(t.g->instance)))
        own = t.inst->cls;
    else
        own = builtin_geometry_class(t.g->type);
    if (!own || bound != own) return {};
    t.p = param_at(*own, offset);
    if (!t.p) return {};
    return t;
}

// A null text becomes the empty text. Numbers are formatted exactly as the function-parameter
// setter formats them, so both kinds of parameter hold the same text for the same value.
std::string value_text(int32_t type, const void* value, int32_t size) {
    char buf[64];
    if (is_text_type(type)) {
        const char* t = *static_cast<const char* const*>(value);
        std::string text = t ? t : "";
        if (size > 0 && text.size() > size_t(size)) text.resize(size_t(size));
        return text;
    }
    if (is_float_type(type)) {
        std::snprintf(buf, sizeof buf, "%.9g", double(*static_cast<const float*>(value)));
    } else if (type == 4) {
        std::snprintf(buf, sizeof buf, "%u", *static_cast<const uint32_t*>(value));
    } else {
        std::snprintf(buf, sizeof buf, "%d", *static_cast<const int32_t*>(value));
    }
    // buf is copied into the returned string before it goes out of scope.
    return buf;
}

}  // namespace

extern "C" {

int32_t _api__get_geom_params(kestra_id geometry, int32_t type, const char* plugin, int32_t offset, void* value) {
    state().record("_api__get_geom_params", "%d,%d,%s,%d", (int32_t)geometry, type, safe(plugin), offset);
    Target t = find(geometry, plugin, offset);
    if (!t.p || !value) return 0;
    // A plug-in geometry answers from its instance's parameter, a built-in one from its stored
    // text value.
    std::string text = t.inst ? param_text(*t.inst, *t.p) : builtin_geometry_value(*t.g, *t.p);
    if (is_text_type(type)) {
        char* buf = *static_cast<char**>(value);
        if (!buf || !is_text_kind(t.p->kind)) return 0;
        // At most the size reported at binding: the caller's buffer holds that + 1.
        size_t n = std::min(text.size(), size_t(t.p->text_capacity - 1));
        std::memcpy(buf, text.data(), n);
        buf[n] = 0;
    } else if (is_text_kind(t.p->kind)) {
        return 0;  // a text is never read into a number
    } else if (is_float_type(type)) {
        *static_cast<float*>(value) = std::strtof(text.c_str(), nullptr);
    } else if (type == 4) {
        *static_cast<uint32_t*>(value) = uint32_t(std::strtoul(text.c_str(), nullptr, 0));
    } else {
        *static_cast<int32_t*>(value) = int32_t(std::strtol(text.c_str(), nullptr, 0));
    }
    return 1;
}

int32_t _api__set_geom_params_2(kestra_id geometry, int32_t type, const char* plugin, int32_t offset, const void* value,
                                int32_t size, int32_t host_a, int32_t host_b, uint8_t host_flag) {
    state().record("_api__set_geom_params_2", "%d,%d,%s,%d,%d,%d,%d,%d", (int32_t)geometry, type, safe(plugin), offset,
                   size, host_a, host_b, host_flag);
    Target t = find(geometry, plugin, offset);
    if (!t.p || !value) return 0;
    // A text must go to a text parameter and a number to a number parameter; a mismatch either way
    // is refused.
    if (is_text_type(type) != is_text_kind(t.p->kind)) return 0;
    // A null text is refused, as a host that reads it would fail: the wrappers
    // send the empty text instead.
    if (is_text_type(type) && !*static_cast<const char* const*>(value)) return 0;
    std::string text = value_text(type, value, size);
    // A plug-in instance's parameter takes the editor path; only a built-in value is cut to fit
    // here.
    if (t.inst) return set_param_as_editor(*t.inst, *t.p, text, nullptr) ? 1 : 0;
    // Example: a text capacity of 8 keeps at most 7 characters.
    if (is_text_kind(t.p->kind) && text.size() > size_t(t.p->text_capacity - 1))
        text.resize(size_t(t.p->text_capacity - 1));
    set_geometry_value(*t.g, t.p->name, text);
    // The geometry is reported as changed after its value is stored.
    state().changed(t.g->id);
    return 1;
}

}  // extern "C"

// ---- text properties ----

namespace {

// These codes carry 12 bytes, which the setter logs as three floats; every other code carries 4.
bool is_triple_code(int32_t code) { return (code >= 20 && code <= 23) || (code >= 44 && code <= 47); }

struct TextPropertyKey {
    kestra_id geometry;
    int32_t index, code;
    // Orders keys by geometry, then index, then code, as std::map requires.
    bool operator<(const TextPropertyKey& o) const {
        return std::tie(geometry, index, code) < std::tie(o.geometry, o.index, o.code);
    }
};

std::map<TextPropertyKey, std::array<unsigned char, 12>>& text_properties() {
    // Allocated once and never deleted, so no destructor runs on it at exit.
    static auto* m = new std::map<TextPropertyKey, std::array<unsigned char, 12>>();
    return *m;
}

// The text geometry's "text" (made empty on first use), read-only: a write goes
// through set_geometry_value, which keeps the running total.
const std::string* geometry_text(Geometry& g) {
    // A plug-in geometry has no built-in text here; the same goes for a class with no "text"
    // parameter.
    if (state().instance(g.instance)) return nullptr;
    const PluginClass* cls = builtin_geometry_class(g.type);
    if (!cls || !cls->find("text")) return nullptr;
    // The empty entry is created through set_geometry_value, so its cost is counted in
    // param_bytes.
    if (!g.params.count("text")) set_geometry_value(g, "text", "");
    return &g.params.find("text")->second;
}

}  // namespace

extern "C" {

int32_t _api__get_geom_params_text(kestra_id geometry, int32_t index, int32_t code, void* value, uint8_t apply) {
    state().record("_api__get_geom_params_text", "%d,%d,%d,%d", (int32_t)geometry, index, code, apply);
    Geometry* g = state().geometry(geometry);
    if (!g || !value) return 0;
    // Code 1 gives a pointer to the text itself, which a later write to "text" can invalidate;
    // code 4 gives its length.
    if (code == 1 || code == 4) {
        const std::string* text = geometry_text(*g);
        if (!text) return 0;
        if (code == 1)
            *static_cast<const char**>(value) = text->c_str();
        else
            *static_cast<int32_t*>(value) = int32_t(text->size());
        return 1;
    }
    // Any other code reads back only what the setter stored for that geometry, index and code;
    // nothing stored returns 0.
    auto it = text_properties().find({geometry, index, code});
    if (it == text_properties().end()) return 0;
    std::memcpy(value, it->second.data(), is_triple_code(code) ? 12 : 4);
    return 1;
}

int32_t _api__set_geom_params_text(kestra_id geometry, int32_t index, int32_t code, const void* value, uint8_t apply) {
    State& s = state();
    Geometry* g = s.geometry(geometry);
    if (!g || !value) {
        // A failing call is logged without its value.
        s.record("_api__set_geom_params_text", "%d,%d,%d,%d", (int32_t)geometry, index, code, apply);
        return 0;
    }
    if (code == 1) {
        const char* t = *static_cast<const char* const*>(value);
        s.record("_api__set_geom_params_text", "%d,%d,%d,%d,%s", (int32_t)geometry, index, code, apply, safe(t));
        if (!geometry_text(*g)) return 0;
        // Unlike the parameter setter, a null text here is stored as the empty text.
        set_geometry_value(*g, "text", t ? t : "");
        s.changed(g->id);
        return 1;
    }
    // Zero-filled, so a 4-byte value leaves the last 8 bytes zero.
    std::array<unsigned char, 12> bytes{};
    if (is_triple_code(code)) {
        std::memcpy(bytes.data(), value, 12);
        float f[3];
        std::memcpy(f, bytes.data(), 12);
        s.record("_api__set_geom_params_text", "%d,%d,%d,%d,%g %g %g", (int32_t)geometry, index, code, apply,
                 double(f[0]), double(f[1]), double(f[2]));
    } else {
        std::memcpy(bytes.data(), value, 4);
        uint32_t v;
        std::memcpy(&v, bytes.data(), 4);
        s.record("_api__set_geom_params_text", "%d,%d,%d,%d,0x%08x", (int32_t)geometry, index, code, apply, v);
    }
    // A later set for the same key replaces the earlier bytes.
    text_properties()[{geometry, index, code}] = bytes;
    return 1;
}

}  // extern "C"
