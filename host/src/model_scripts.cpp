// Script plug-in instances: one per container or scene at most, with named
// parameters kept as text, bound by name, and addressed by the commands
// "#id*SCRIPT*INSTANCE*<parameter> SET|GET|INVOKE" (id: the container or the
// scene).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "host_state.h"
#include "kestra/host_api.h"
#include "kestra/scene_printer.h"
#include "kestra/stand_in.h"

namespace kestra::host {

namespace {

// Pairs a parameter definition with its current value, kept as text whatever the type: numbers in
// their printed form, text cut to def.size characters.
struct ScriptParam {
    GeometryParam def;
    std::string value;
};

// One script plug-in instance. The owner is the container or scene it is attached to, and params
// keep the order of the definitions given at creation.
struct ScriptInstance {
    Id owner = kNone;
    std::string name;
    std::vector<ScriptParam> params;
    // Linear search by definition name that returns the first match or null; params only grows at
    // creation, so returned pointers stay valid afterwards.
    ScriptParam* find(const std::string& n) {
        for (ScriptParam& p : params)
            if (p.def.name == n) return &p;
        return nullptr;
    }
};

// Type codes treated as text: their values are cut to def.size characters and passed as strings,
// while every other code is handled as a number.
bool is_text_type(int32_t t) { return t == 7 || t == 8 || t == 11 || t == 13 || t == 16; }
// Type codes read and written as float; the remaining non-text codes go through int32_t.
bool is_float_type(int32_t t) { return t == 1 || t == 29; }

// by_id holds each instance under its own id, and of_owner maps an owner to its single instance
// id; both must be updated together.
struct Scripts {
    std::map<Id, ScriptInstance> by_id;
    std::map<Id, Id> of_owner;
};

Scripts& scripts() {
    // Built once on first use and never freed. The same initialiser registers one hook for deleted
    // containers and one for deleted scenes. Each hook erases the owner's instance and releases
    // its id.
    static Scripts* s = [] {
        auto* st = new Scripts();
        auto drop_owner = [](Id owner) {
            auto it = scripts().of_owner.find(owner);
            if (it == scripts().of_owner.end()) return;
            scripts().by_id.erase(it->second);
            state().drop_id(it->second);
            scripts().of_owner.erase(it);
        };
        state().on_container_deleted.push_back(drop_owner);
        state().on_scene_deleted.push_back(drop_owner);
        return st;
    }();
    return *s;
}

ScriptInstance* script(Id id) {
    auto it = scripts().by_id.find(id);
    return it == scripts().by_id.end() ? nullptr : &it->second;
}

ScriptInstance* script_of(Id owner) {
    auto it = scripts().of_owner.find(owner);
    return it == scripts().of_owner.end() ? nullptr : script(it->second);
}

// Handles only four-member commands of the form #id*SCRIPT*INSTANCE*param. The owner id is parsed
// as decimal after the '#'; for example, "#12" selects owner 12. Other shapes, and owners without
// a script, fall through to other handlers.
std::optional<CommandReply> script_command(const Command& c) {
    if (c.members.size() != 4 || c.members[1] != "SCRIPT" || c.members[2] != "INSTANCE" || c.members[0].empty() ||
        c.members[0][0] != '#')
        return std::nullopt;
    ScriptInstance* s = script_of(Id(std::strtol(c.members[0].c_str() + 1, nullptr, 10)));
    if (!s) return std::nullopt;  // the generic stored-path form
    ScriptParam* p = s->find(c.members[3]);
    if (!p) return command_failed("the script instance has no parameter " + quoted_text(c.members[3]));
    if (c.verb == "SET") {
        p->value = c.args;
        // Text values longer than the parameter size are cut; for example, size 4 turns "abcdef"
        // into "abcd". Numeric types keep the argument text exactly as given.
        if (is_text_type(p->def.type) && p->value.size() > size_t(p->def.size)) p->value.resize(size_t(p->def.size));
        return CommandReply{1, ""};
    }
    if (c.verb == "GET") return CommandReply{1, p->value};
    // INVOKE is accepted but changes nothing.
    if (c.verb == "INVOKE") return CommandReply{1, ""};
    return verb_refused(c, "GET, SET, INVOKE");
}

// Appends script_command to the host's command handlers when this file's static objects are
// initialised.
const bool command_installed = [] {
    state().command_handlers.push_back(script_command);
    return true;
}();

}  // namespace

bool is_script_instance(Id id) { return script(id) != nullptr; }

const char* script_instance_name(Id id) {
    ScriptInstance* s = script(id);
    return s ? s->name.c_str() : nullptr;
}

Id StandIn::add_script_instance(Id owner, const std::string& name, const std::vector<GeometryParam>& params) {
    (void)command_installed;
    State& s = state();
    const ObjectRecord* o = s.object(owner);
    // Refuses owners that are neither a container nor a scene, and owners that already have a
    // script instance.
    if (!o || (o->kind != ObjectKind::Container && o->kind != ObjectKind::Scene) || script_of(owner)) return kNone;
    const bool scene = o->kind == ObjectKind::Scene;
    // A container's instance gets the container as parent and the container's scene. A scene's
    // instance gets no parent and the scene itself.
    Id id = s.new_id(ObjectKind::Other, kClassFunction, scene ? kNone : owner, scene ? owner : o->scene);
    ScriptInstance& inst = scripts().by_id[id];
    inst.owner = owner;
    inst.name = name;
    // Initial values are empty for text types and "0" for the others, so a numeric read before any
    // write gives zero.
    for (const GeometryParam& p : params) inst.params.push_back(ScriptParam{p, is_text_type(p.type) ? "" : "0"});
    scripts().of_owner[owner] = id;
    return id;
}

std::optional<std::string> StandIn::script_param(Id script_id, const std::string& name) const {
    ScriptInstance* s = script(script_id);
    ScriptParam* p = s ? s->find(name) : nullptr;
    if (!p) return std::nullopt;
    return p->value;
}

}  // namespace kestra::host

using namespace kestra::host;

extern "C" {

int32_t _api__container_get_script_plugin_instance(kestra_id container, kestra_id* out) {
    state().record("_api__container_get_script_plugin_instance", "%d", int32_t(container));
    auto it = scripts().of_owner.find(container);
    // The owner map is consulted first, then the id must still be a container. A scene's instance
    // is therefore never reported through this call.
    if (it == scripts().of_owner.end() || !state().container(container)) return 0;
    if (out) *out = it->second;
    return 1;
}

int32_t _api__scene_get_script_plugin_instance(kestra_id scene, kestra_id* out) {
    state().record("_api__scene_get_script_plugin_instance", "%d", int32_t(scene));
    auto it = scripts().of_owner.find(scene);
    // Same lookup as for containers, but the owner must be a scene.
    if (it == scripts().of_owner.end() || !state().scene(scene)) return 0;
    if (out) *out = it->second;
    return 1;
}

// Fills the caller's descriptors for one parameter. Its 1-based position is used as both offset
// and host_a; for example, the third parameter gives 3. record receives the raw bytes of the type
// code, and size is def.size for text or 4 otherwise.
int32_t _api__set_plugin_parameter_script(kestra_id instance, const char* parameter, void* record, int32_t* offset,
                                          int32_t* size, int32_t* host_a, int32_t* host_b, uint8_t* host_flag) {
    state().record("_api__set_plugin_parameter_script", "%d,%s", int32_t(instance), parameter ? parameter : "(null)");
    ScriptInstance* s = script(instance);
    ScriptParam* p = s && parameter ? s->find(parameter) : nullptr;
    if (!p) return 0;
    const int32_t number = int32_t(p - s->params.data()) + 1;
    if (record) std::memcpy(record, &p->def.type, sizeof p->def.type);
    if (offset) *offset = number;
    if (size) *size = is_text_type(p->def.type) ? p->def.size : 4;
    if (host_a) *host_a = number;
    if (host_b) *host_b = 0;
    if (host_flag) *host_flag = 0;
    return 1;
}

// value is read as a pointer to a char buffer for text types, and as a pointer to a float or an
// int32_t for the others. Integers are parsed with base 0, so "0x10" reads as 16.
int32_t _api__get_script_plugin_params(kestra_id instance, const char* parameter, void* value) {
    state().record("_api__get_script_plugin_params", "%d,%s", int32_t(instance), parameter ? parameter : "(null)");
    ScriptInstance* s = script(instance);
    ScriptParam* p = s && parameter ? s->find(parameter) : nullptr;
    if (!p || !value) return 0;
    if (is_text_type(p->def.type)) {
        char* buffer = *static_cast<char**>(value);
        if (!buffer) return 0;
        // At most def.size characters are copied, followed by a terminator, so the caller's buffer
        // needs def.size + 1 bytes.
        const size_t n = std::min(p->value.size(), size_t(p->def.size));
        std::memcpy(buffer, p->value.data(), n);
        buffer[n] = 0;
    } else if (is_float_type(p->def.type)) {
        *static_cast<float*>(value) = std::strtof(p->value.c_str(), nullptr);
    } else {
        *static_cast<int32_t*>(value) = int32_t(std::strtol(p->value.c_str(), nullptr, 0));
    }
    return 1;
}

// Stores the value as text. Text types keep up to def.size characters. Floats are printed with
// %.9g, enough digits for a float to read back unchanged, and integers in decimal.
int32_t _api__set_script_plugin_params(kestra_id instance, const char* parameter, const void* value,
                                       uint8_t /*host_flag*/) {
    state().record("_api__set_script_plugin_params", "%d,%s", int32_t(instance), parameter ? parameter : "(null)");
    ScriptInstance* s = script(instance);
    ScriptParam* p = s && parameter ? s->find(parameter) : nullptr;
    if (!p || !value) return 0;
    // 64 bytes hold both the %.9g form of a float and the %d form of an int32_t.
    char buffer[64];
    if (is_text_type(p->def.type)) {
        const char* text = *static_cast<const char* const*>(value);
        if (!text) return 0;
        p->value.assign(text, strnlen(text, size_t(p->def.size)));
        return 1;
    }
    if (is_float_type(p->def.type))
        std::snprintf(buffer, sizeof buffer, "%.9g", double(*static_cast<const float*>(value)));
    else
        std::snprintf(buffer, sizeof buffer, "%d", *static_cast<const int32_t*>(value));
    p->value = buffer;
    return 1;
}

}  // extern "C"
