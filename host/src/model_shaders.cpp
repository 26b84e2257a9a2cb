// Container shaders: a shader has a parameter class (any class the host knows
// by name) and keeps its values as text. Commands: "#c*SHADER* GET" answers
// "#<shader>*SHADER*<class>"; "#c*SHADER*<parameter> SET|GET|INVOKE".
#include <cstdlib>
#include <map>

#include "host_state.h"
#include "kestra/host_api.h"
#include "kestra/scene_printer.h"
#include "kestra/stand_in.h"

namespace kestra::host {

namespace {

// One shader per container, keyed by the container id. id is the shader's own object id, cls its
// parameter class name, and values the parameter texts by name.
struct Shader {
    Id id = kNone;
    std::string cls;
    std::map<std::string, std::string> values;
};

std::map<Id, Shader>& shaders() {
    // Created once and never freed. The hook registered here makes deleting a container remove its
    // shader and release the shader's id.
    static std::map<Id, Shader>* s = [] {
        auto* st = new std::map<Id, Shader>();
        state().on_container_deleted.push_back([](Id container) {
            auto it = shaders().find(container);
            if (it == shaders().end()) return;
            state().drop_id(it->second.id);
            shaders().erase(it);
        });
        return st;
    }();
    return *s;
}

std::optional<CommandReply> shader_command(const Command& c) {
    // Handles three-member commands of the form #c*SHADER*<name>. An empty name asks for the
    // shader's reference; any other name addresses a parameter.
    if (c.members.size() != 3 || c.members[1] != "SHADER" || c.members[0].empty() || c.members[0][0] != '#')
        return std::nullopt;
    auto it = shaders().find(Id(std::strtol(c.members[0].c_str() + 1, nullptr, 10)));
    if (it == shaders().end()) return std::nullopt;  // the generic stored-path form
    Shader& s = it->second;
    const std::string& name = c.members[2];
    if (name.empty()) {
        if (c.verb != "GET") return verb_refused(c, "GET");
        // For example, shader id 40 of class "Blur" answers "#40*SHADER*Blur".
        return CommandReply{1, "#" + std::to_string(s.id) + "*SHADER*" + s.cls};
    }
    const PluginClass* cls = parameter_class(s.cls);
    // Parameter names are checked only when the host knows the class; with an unknown class, any
    // name is accepted.
    if (cls && !cls->find(name))
        return command_failed("shader " + quoted_text(s.cls) + " has no parameter " + quoted_text(name));
    if (c.verb == "SET") {
        s.values[name] = c.args;
        return CommandReply{1, ""};
    }
    // A GET of a parameter that was never set inserts it and returns empty text.
    if (c.verb == "GET") return CommandReply{1, s.values[name]};
    if (c.verb == "INVOKE") return CommandReply{1, ""};
    return verb_refused(c, "GET, SET, INVOKE");
}

const bool command_installed = [] {
    state().command_handlers.push_back(shader_command);
    return true;
}();

}  // namespace

// The container's shader id is kept across calls, but the class is replaced and all values are
// cleared, so switching class never carries old values over.
Id StandIn::set_shader(Id container, const std::string& class_name) {
    (void)command_installed;
    if (!state().container(container)) return kNone;
    Shader& s = shaders()[container];
    if (s.id == kNone) s.id = state().new_id(ObjectKind::Other, 0, container, state().container(container)->scene);
    s.cls = class_name;
    s.values.clear();
    return s.id;
}

std::optional<std::string> StandIn::shader_param(Id container, const std::string& name) const {
    auto it = shaders().find(container);
    if (it == shaders().end()) return std::nullopt;
    auto v = it->second.values.find(name);
    // An unset parameter gives no value here, whereas the GET command gives empty text.
    if (v == it->second.values.end()) return std::nullopt;
    return v->second;
}

}  // namespace kestra::host

extern "C" int32_t _api__container_get_shader(kestra_id container, kestra_id* out) {
    using namespace kestra::host;
    state().record("_api__container_get_shader", "%d", int32_t(container));
    auto it = shaders().find(container);
    if (it == shaders().end()) return 0;
    if (out) *out = it->second.id;
    return 1;
}
