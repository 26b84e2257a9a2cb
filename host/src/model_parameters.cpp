// The registry of parameter classes (every loaded plug-in class and the
// built-in geometry classes) and binding a parameter by (class, name).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "host_state.h"
#include "kestra/host_api.h"

namespace kestra::host {

namespace {

// The type codes are kept per name because kind_for folds several codes into one kind: a parameter
// defined with code 29 becomes Float, and type_code_of would report 1 for it.
struct BuiltinClass {
    PluginClass cls;
    std::string geometry_type;                  // the type name _api__get_geom_type gives
    std::map<std::string, int32_t> type_codes;  // reported type code by parameter name
};

// Several geometry type codes share a kind: 1 and 29 give Float, 8 and 17 give String, and 11 and
// 13 give Text; any code not listed, 2 among them, gives Int.
ParamKind kind_for(int32_t type) {
    switch (type) {
        case 1:
        case 29:
            return ParamKind::Float;
        case 3:
            return ParamKind::Bool;
        case 4:
            return ParamKind::Color;
        case 5:
            return ParamKind::Radio;
        case 7:
            return ParamKind::File;
        case 8:
        case 17:
            return ParamKind::String;
        case 11:
        case 13:
            return ParamKind::Text;
        case 16:
            return ParamKind::Container;
        default:
            return ParamKind::Int;
    }
}

// Parameters are numbered from 1 in list order and laid out in that order, each aligned to its own
// size: a text slot holds an 8-byte pointer and any other kind 4 bytes. For "Text", "text" sits at
// 0 with capacity 65537, "kerning" sits at 8, and the block is 16 bytes.
std::unique_ptr<BuiltinClass> make_class(const std::string& class_name, const std::string& geometry_type,
                                         const std::vector<GeometryParam>& params) {
    auto b = std::make_unique<BuiltinClass>();
    b->cls.name = class_name;
    b->cls.type = KESTRA_PLUGIN_TYPE_GEOMETRY;
    b->geometry_type = geometry_type;
    int32_t offset = 0, number = 0;
    for (const auto& def : params) {
        ParamDef p;
        p.name = p.label = def.name;
        p.kind = kind_for(def.type);
        p.number = ++number;
        p.size = is_text_kind(p.kind) ? 8 : 4;
        // Rounds the offset up to a multiple of the size, so a 4 followed by a text slot gives 8.
        offset = (offset + p.size - 1) / p.size * p.size;
        p.offset = offset;
        offset += p.size;
        // The extra byte holds the terminator, and a size below 1 still leaves room for one
        // character.
        if (is_text_kind(p.kind)) p.text_capacity = std::max(def.size, 1) + 1;
        b->type_codes[p.name] = def.type;
        b->cls.params.push_back(std::move(p));
    }
    // The block size is rounded up to a multiple of 8, so 12 becomes 16.
    b->cls.block_size = (offset + 7) / 8 * 8;
    return b;
}

// Built-in geometry classes: the text geometry and the point geometries;
// tests add more with add_geometry_class().
std::vector<std::unique_ptr<BuiltinClass>>& builtins() {
    // The list is built on the first call and is never deleted; add_geometry_class extends this
    // same list.
    static auto* list = [] {
        auto* out = new std::vector<std::unique_ptr<BuiltinClass>>();
        // "text" holds a multi-line text of up to 64 KiB.
        out->push_back(make_class("Text", "TEXT", {{"text", 11, 65536}, {"kerning", 1, 4}}));
        // The point geometries: their type names are their class names.
        auto numbered = [](std::vector<GeometryParam>& ps, const char* format, int from, int to) {
            char name[64];
            for (int i = from; i <= to; ++i) {
                std::snprintf(name, sizeof name, format, i);
                ps.push_back({name, 1, 4});
            }
        };
        // Graph gets 200 float parameters (X0 to Y99), 2DPatch 80 and 2DRibbon 903, each 4 bytes
        // wide.
        std::vector<GeometryParam> graph, patch, ribbon;
        numbered(graph, "X%d", 0, 99);
        numbered(graph, "Y%d", 0, 99);
        numbered(patch, "controlPointX_%d", 1, 40);
        numbered(patch, "controlPointY_%d", 1, 40);
        numbered(ribbon, "controlPointX_%d", 1, 301);
        numbered(ribbon, "controlPointY_%d", 1, 301);
        numbered(ribbon, "controlPointW_%d", 1, 301);
        out->push_back(make_class("Graph", "Graph", graph));
        out->push_back(make_class("2DPatch", "2DPatch", patch));
        out->push_back(make_class("2DRibbon", "2DRibbon", ribbon));
        out->push_back(
            make_class("Arrow", "Arrow", {{"Point1X", 1, 4}, {"Point1Y", 1, 4}, {"Point2X", 1, 4}, {"Point2Y", 1, 4}}));
        return out;
    }();
    return *list;
}

// Matching is by address, so only the PluginClass objects held in the list are recognised.
const BuiltinClass* builtin_of(const PluginClass* cls) {
    for (const auto& b : builtins())
        if (&b->cls == cls) return b.get();
    return nullptr;
}

}  // namespace

// A new class is refused when a built-in already uses its class name or its geometry type; loaded
// plug-in classes are not checked here.
bool add_geometry_class(const std::string& class_name, const std::string& geometry_type,
                        const std::vector<GeometryParam>& params) {
    for (const auto& b : builtins())
        if (b->cls.name == class_name || b->geometry_type == geometry_type) return false;
    builtins().push_back(make_class(class_name, geometry_type, params));
    return true;
}

int32_t bound_type_code(const PluginClass& cls, const ParamDef& p) {
    if (const BuiltinClass* b = builtin_of(&cls)) {
        auto it = b->type_codes.find(p.name);
        if (it != b->type_codes.end()) return it->second;
    }
    return type_code_of(p.kind);
}

// Offsets may come biased, as binding hands them out, or raw; those at or above the bias are
// unbiased first, and by_offset never returns a push button or user data.
const ParamDef* param_at(const PluginClass& cls, int32_t offset) {
    if (offset >= kBoundOffsetBias) offset -= kBoundOffsetBias;
    return cls.by_offset(offset);
}

// A loaded plug-in class shadows a built-in of the same name; built-ins match on either their
// class name or their geometry type.
const PluginClass* parameter_class(const std::string& name) {
    if (const PluginClass* c = state().find_class(name)) return c;
    for (const auto& b : builtins())
        if (b->cls.name == name || b->geometry_type == name) return &b->cls;
    return nullptr;
}

const PluginClass* builtin_geometry_class(const std::string& type) {
    for (const auto& b : builtins())
        if (b->geometry_type == type) return &b->cls;
    return nullptr;
}

// A value the geometry never stored reads as "" for text kinds and "0" for any other kind.
std::string builtin_geometry_value(const Geometry& g, const ParamDef& p) {
    auto it = g.params.find(p.name);
    if (it != g.params.end()) return it->second;
    return is_text_kind(p.kind) ? "" : "0";
}

}  // namespace kestra::host

using namespace kestra::host;

// On success the type code goes into the first four bytes of record, offset gets the biased offset
// and host_a gets the parameter number. It returns 0 for a null name, an unknown class or
// parameter, user data, or a parameter with no place, and then writes nothing.
extern "C" int32_t _api__set_plugin_parameter_2(const char* plugin, const char* parameter, void* record,
                                                int32_t* offset, int32_t* size, int32_t* host_a, int32_t* host_b,
                                                uint8_t* host_flag) {
    state().record("_api__set_plugin_parameter_2", "%s,%s", plugin ? plugin : "(null)",
                   parameter ? parameter : "(null)");
    if (!plugin || !parameter) return 0;
    const PluginClass* cls = parameter_class(plugin);
    const ParamDef* p = cls ? cls->find(parameter) : nullptr;
    // User data has no value to bind. A push button binds without a place
    // (offset -1, size 0): it has no value, but the binder learns its type and
    // so presses it (INVOKE) instead of setting it.
    const bool button = p && p->kind == ParamKind::PushButton;
    if (!p || (p->offset < 0 && !button) || p->kind == ParamKind::UserData) return 0;
    int32_t type = bound_type_code(*cls, *p);
    if (record) std::memcpy(record, &type, sizeof type);
    if (offset) *offset = button ? -1 : p->offset + kBoundOffsetBias;
    // A text size excludes the terminator, so the built-in "text" parameter binds with size 65536.
    if (size) *size = button ? 0 : is_text_kind(p->kind) ? p->text_capacity - 1 : 4;
    if (host_a) *host_a = p->number;
    if (host_b) *host_b = 0;
    if (host_flag) *host_flag = 0;
    return 1;
}
