// Scene files: JSON with the scene name, scene functions and the container
// tree (names, active flags, geometry, functions with parameter values).
//
//   { "scene": "Show/Demo",
//     "functions": [ { "plugin": "Name", "params": { "Param": "value" } } ],
//     "containers": [
//       { "name": "A", "active": true,
//         "geometry": { "type": "TEXT", "params": { "text": "hello" } },
//         "parts": [ "MATERIAL", "TEXTURE" ],
//         "functions": [ ... ],
//         "children": [ ... ] } ],
//     "images": [ { "name": "flag", "width": 64, "height": 32, "format": 6408 } ],
//     "geometries": [ { "name": "car" } ], "fontEncoding": 1 }
//
// "parts" gives a container an alpha, key, material or texture as made by the
// host's create functions; "images", "geometries" and "fontEncoding" are the
// host's own (scene_file_host_items.cpp), set before anything is created and
// never saved.
//
// Parameter values are texts (numbers and booleans are accepted too). User
// data is never saved.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "host_state.h"
#include "kestra/api/parts.h"
#include "kestra/host_api.h"
#include "kestra/stand_in.h"
#include "scene_file_animation.h"
#include "scene_file_host_items.h"
#include "scene_file_reading.h"

namespace kestra::host {

namespace {

using namespace scene_file;
// Saving keeps the members in the order written.
using ordered_json = nlohmann::ordered_json;

// One function as read from a scene file: its plug-in name and its parameter values as texts,
// already checked, and stored only after the instance is created.
struct FunctionDesc {
    std::string plugin;
    std::vector<std::pair<std::string, std::string>> params;
};

// A container's geometry type and its parameter values as texts, checked against the type's class
// when the host knows that class.
struct GeometryDesc {
    std::string type;
    std::vector<std::pair<std::string, std::string>> params;
};

// One container and its subtree as read. Saving writes no alpha, position or box, so these come
// only from files written by hand.
struct ContainerDesc {
    std::string name;
    bool active = true;
    std::optional<float> alpha;  // an alpha function with this value (percent)
    std::vector<std::string> parts;
    std::optional<std::vector<float>> position;  // x y z
    std::optional<std::vector<float>> box;       // local bounding box: min x y z, max x y z
    std::optional<GeometryDesc> geometry;
    std::vector<FunctionDesc> functions;
    std::vector<ContainerDesc> children;
};

// The whole file is read and checked into this before anything is created, so a file that fails
// any check leaves no scene behind.
struct SceneDesc {
    std::string name;
    HostItems host;  // pool items and the font encoding
    std::vector<FunctionDesc> functions;
    std::vector<ContainerDesc> containers;
    std::vector<DirectorDesc> directors;
};

std::string value_text(const json& v, const std::string& where) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "1" : "0";
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    if (v.is_number()) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.9g", v.get<double>());
        return buf;
    }
    error_at(where, "a parameter value must be a text, a number or a boolean");
}

// A missing optional key gives "", a missing required key raises an error, and a present key that
// is not a text always raises an error.
std::string text_of(const json& j, const char* key, const std::string& where, bool required) {
    if (!j.contains(key)) {
        if (required) error_at(where, std::string("missing \"") + key + "\"");
        return "";
    }
    if (!j[key].is_string()) error_at(member(where, key), "must be a text");
    return j[key].get<std::string>();
}

std::vector<std::pair<std::string, std::string>> params_of(const json& j, const std::string& where) {
    std::vector<std::pair<std::string, std::string>> out;
    // A missing "params" gives no values; present, it must be an object whose values each pass
    // value_text.
    if (!j.contains("params")) return out;
    const json& p = j["params"];
    if (!p.is_object()) error_at(member(where, "params"), "must be an object");
    for (auto it = p.begin(); it != p.end(); ++it)
        out.emplace_back(it.key(), value_text(it.value(), member(where, "params." + it.key())));
    return out;
}

// Checks a value the way the editor stores it, on a scratch block.
// owner: how the message names the class ("plug-in Name", "geometry TEXT").
void check_value(const PluginClass& cls, const std::string& owner, const std::string& name, const std::string& value,
                 const std::string& where) {
    // Runs the editor's own conversion on a scratch instance with a zeroed block of at least 8
    // bytes, so no real instance is touched. The range check then runs separately through
    // outside_limits.
    const ParamDef* p = cls.find(name);
    if (!p) error_at(where, owner + " has no parameter \"" + name + "\"");
    Instance scratch;
    scratch.cls = &cls;
    scratch.block = static_cast<unsigned char*>(std::calloc(std::max(cls.block_size, 8), 1));
    scratch.texts.assign(cls.params.size(), nullptr);
    int idx = param_index(cls, *p);
    // Only the checked parameter gets a text buffer, sized to its capacity; all other slots stay
    // null.
    if (is_text_kind(p->kind)) scratch.texts[idx] = static_cast<char*>(std::calloc(p->text_capacity, 1));
    std::string why;
    bool ok = store_param_text(scratch, *p, value, &why);
    // Both buffers are freed before any error is raised, so a failed check leaks nothing.
    std::free(scratch.texts[idx]);
    std::free(scratch.block);
    if (!ok) error_at(where, why);
    if (const std::string outside = outside_limits(*p, value); !outside.empty()) error_at(where, outside);
}

// Each entry must name a loaded plug-in class or one of the host's built-in functions. A plug-in
// may appear only once in one list: a second entry for "Clock" fails at that second entry.
std::vector<FunctionDesc> functions_of(const json& j, const std::string& where) {
    std::vector<FunctionDesc> out;
    if (!j.contains("functions")) return out;
    const json& list = j["functions"];
    if (!list.is_array()) error_at(member(where, "functions"), "must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
        std::string at = member(where, "functions[" + std::to_string(i) + "]");
        check_keys(list[i], at, {"plugin", "params"});
        FunctionDesc f;
        f.plugin = text_of(list[i], "plugin", at, true);
        const PluginClass* cls = state().find_class(f.plugin);
        // The host's own function plug-ins ("WPosition") have no parameters.
        const bool builtin = !cls && state().builtin_functions.count(f.plugin) != 0;
        if (!cls && !builtin) error_at(at + ".plugin", "unknown plug-in \"" + f.plugin + "\"");
        f.params = params_of(list[i], at);
        if (builtin && !f.params.empty()) error_at(at + ".params", "plug-in \"" + f.plugin + "\" has no parameters");
        // For a built-in the parameter list is known to be empty by now, so this loop only ever
        // runs with a class.
        for (const auto& [name, value] : f.params)
            check_value(*cls, "plug-in " + cls->name, name, value, member(at, "params." + name));
        for (const auto& other : out)
            if (other.plugin == f.plugin) error_at(at, "a second function of plug-in \"" + f.plugin + "\"");
        out.push_back(std::move(f));
    }
    return out;
}

// Containers nest no deeper than this: the description is read recursively.
constexpr int kMaxContainerDepth = 200;

// Top-level containers are read at depth 1, so the 201st level of nesting is refused.
ContainerDesc container_of(const json& j, const std::string& at, int depth) {
    if (depth > kMaxContainerDepth)
        error_at(at, "containers nested deeper than " + std::to_string(kMaxContainerDepth) + " levels");
    check_keys(j, at, {"name", "active", "alpha", "parts", "position", "box", "geometry", "functions", "children"});
    ContainerDesc c;
    c.name = text_of(j, "name", at, true);
    if (j.contains("parts")) {
        const json& list = j["parts"];
        if (!list.is_array()) error_at(at + ".parts", "must be a list");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string pat = at + ".parts[" + std::to_string(i) + "]";
            if (!list[i].is_string()) error_at(pat, "must be a text");
            const std::string kind = list[i].get<std::string>();
            if (kind != "ALPHA" && kind != "KEY" && kind != "MATERIAL" && kind != "TEXTURE")
                error_at(pat, "\"" + kind + "\" is not ALPHA, KEY, MATERIAL or TEXTURE");
            c.parts.push_back(kind);
        }
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) error_at(at + ".active", "must be true or false");
        c.active = j["active"].get<bool>();
    }
    if (j.contains("alpha")) {
        if (!j["alpha"].is_number()) error_at(at + ".alpha", "must be a number (percent)");
        c.alpha = j["alpha"].get<float>();
    }
    // Requires exactly count numbers: "position": [1, 2] fails with "must be a list of 3 numbers".
    const auto numbers = [&](const char* key, std::size_t count) {
        const json& list = j[key];
        const std::string where = at + "." + key;
        if (!list.is_array() || list.size() != count)
            error_at(where, "must be a list of " + std::to_string(count) + " numbers");
        std::vector<float> out;
        for (const json& n : list) {
            if (!n.is_number()) error_at(where, "must be a list of " + std::to_string(count) + " numbers");
            out.push_back(n.get<float>());
        }
        return out;
    };
    if (j.contains("position")) c.position = numbers("position", 3);
    if (j.contains("box")) c.box = numbers("box", 6);
    if (j.contains("geometry")) {
        std::string gat = at + ".geometry";
        check_keys(j["geometry"], gat, {"type", "params"});
        GeometryDesc g;
        g.type = text_of(j["geometry"], "type", gat, true);
        if (g.type.empty()) error_at(gat + ".type", "must not be empty");
        g.params = params_of(j["geometry"], gat);
        // A loaded plug-in named as a geometry must be registered as the geometry type, and its
        // values get the full checks.
        if (const PluginClass* cls = state().find_class(g.type)) {
            if (cls->type != KESTRA_PLUGIN_TYPE_GEOMETRY)
                error_at(gat + ".type", "plug-in \"" + g.type + "\" is no geometry");
            for (const auto& [name, value] : g.params)
                check_value(*cls, "plug-in " + cls->name, name, value, gat + ".params." + name);
        } else if (const PluginClass* builtin = builtin_geometry_class(g.type)) {
            // A built-in geometry whose parameters the host knows ("TEXT"): the
            // same checks; other built-in types keep any value by name.
            for (const auto& [name, value] : g.params)
                check_value(*builtin, "geometry " + g.type, name, value, gat + ".params." + name);
        }
        c.geometry = std::move(g);
    }
    // Functions are read before the children, so errors are reported in the order the container's
    // members are checked.
    c.functions = functions_of(j, at);
    if (j.contains("children")) {
        const json& list = j["children"];
        if (!list.is_array()) error_at(at + ".children", "must be a list");
        for (size_t i = 0; i < list.size(); ++i)
            c.children.push_back(container_of(list[i], at + ".children[" + std::to_string(i) + "]", depth + 1));
    }
    return c;
}

SceneDesc scene_of(const json& j) {
    // Checks run in a fixed order (scene name, host items, functions, containers, directors), and
    // the first failure stops the reading.
    check_keys(j, kTop, {"scene", "images", "geometries", "fontEncoding", "functions", "containers", "directors"});
    SceneDesc s;
    s.name = text_of(j, "scene", kTop, true);
    if (s.name.empty()) error_at("scene", "must not be empty");
    s.host = host_items_of(j);
    s.functions = functions_of(j, kTop);
    if (j.contains("containers")) {
        const json& list = j["containers"];
        if (!list.is_array()) error_at("containers", "must be a list");
        for (size_t i = 0; i < list.size(); ++i)
            s.containers.push_back(container_of(list[i], "containers[" + std::to_string(i) + "]", 1));
    }
    // read_scene_directors reports a fault as text, which is raised here so that load_scene_text
    // handles it like every other check.
    if (std::string fault = read_scene_directors(j, s.directors); !fault.empty()) throw DescError{fault};
    return s;
}

// Names the class does not know are skipped, and conversion results are ignored, since every value
// was already checked while reading.
void store_values(Instance& inst, const std::vector<std::pair<std::string, std::string>>& params) {
    for (const auto& [name, value] : params)
        if (const ParamDef* p = inst.cls->find(name)) store_param_text(inst, *p, value, nullptr);
}

// Called with container kNone for the scene's own functions. The id is returned even when the
// instance no longer exists.
Id add_stored_function(Id container, Id scene, const FunctionDesc& f) {
    Id id = create_instance(f.plugin, container, scene);
    // PLUGIN_INIT_FUNCTION may have deleted it again.
    if (Instance* alive = state().instance(id)) store_values(*alive, f.params);
    return id;
}

// Builds each container before its children, in file order. Parts, alpha, position and box are set
// before the geometry and the functions are made.
void build(const ContainerDesc& desc, Id scene, Id parent) {
    Id id = create_container(scene, parent, desc.name).id;
    state().container(id)->active = desc.active;
    for (const std::string& kind : desc.parts) StandIn::get().add_part(id, kind);
    if (desc.alpha) {
        // The alpha is created and then read back, and its value is set only when that read
        // succeeds.
        kestra_id alpha = KESTRA_NO_ID;
        _api__container_create_alpha(id);
        if (_api__container_get_alpha(id, &alpha)) _api__set_alpha(alpha, *desc.alpha);
    }
    if (desc.position) {
        kestra_id t = KESTRA_NO_ID;
        if (_api__container_get_position(id, &t))
            _api__set_position(t, (*desc.position)[0], (*desc.position)[1], (*desc.position)[2]);
    }
    if (desc.box) {
        const auto& b = *desc.box;
        const kestra_vertex min{b[0], b[1], b[2]}, max{b[3], b[4], b[5]};
        _api__container_set_bounding_box(id, &min, &max);
    }
    if (desc.geometry) {
        // Its plug-in may have removed it again in PLUGIN_INIT_FUNCTION.
        Geometry* g = state().geometry(create_geometry(id, desc.geometry->type));
        Instance* inst = g ? state().instance(g->instance) : nullptr;
        // A geometry backed by a plug-in instance takes values through its parameters; otherwise
        // the host keeps the name and value pairs itself.
        if (inst)
            store_values(*inst, desc.geometry->params);
        else if (g)
            for (const auto& [name, value] : desc.geometry->params) set_geometry_value(*g, name, value);
    }
    for (const auto& f : desc.functions) add_stored_function(id, scene, f);
    for (const auto& child : desc.children) build(child, scene, id);
}

std::string where_in_text(const std::string& text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// "[json.exception.out_of_range.406] number overflow ..." -> "number overflow ...".
std::string without_exception_id(const std::string& what) {
    // Only a message that starts with the library's bracketed id is cut; any other message is
    // returned unchanged.
    if (what.rfind("[json.exception.", 0) == 0)
        if (size_t end = what.find("] "); end != std::string::npos) return what.substr(end + 2);
    return what;
}

// An object's members in the order added. ordered_json looks through the
// whole object for a name on every insert, so n members would cost n squared:
// here a name is found in an index. A name added again takes the new value in
// its first place, as ordered_json does.
class Members {
public:
    // index_ maps each name to its place in the object, so adding a, b and then a again leaves [a
    // with the new value, b].
    void add(const std::string& name, std::string value) {
        auto& members = object_.get_ref<ordered_json::object_t&>();
        auto [at, made] = index_.try_emplace(name, members.size());
        if (made)
            members.emplace_back(name, std::move(value));
        else
            (members.begin() + std::ptrdiff_t(at->second))->second = std::move(value);
    }
    // Hands over the built object; it is called once, after the last add.
    ordered_json take() { return std::move(object_); }

private:
    ordered_json object_ = ordered_json::object();
    std::unordered_map<std::string, size_t> index_;
};

// Writes every parameter except push buttons and user data, in registration order, as the text
// param_text gives. A saved file therefore holds numbers as texts.
ordered_json params_json(const Instance& inst) {
    Members params;
    if (inst.cls)
        for (const ParamDef& p : inst.cls->params)
            if (p.kind != ParamKind::PushButton && p.kind != ParamKind::UserData)
                params.add(p.name, param_text(inst, p));
    return params.take();
}

ordered_json functions_json(const std::vector<Id>& ids) {
    ordered_json list = ordered_json::array();
    for (Id id : ids) {
        const Instance* inst = state().instance(id);
        // Ids whose instance is gone are left out of the list.
        if (!inst) continue;
        ordered_json f = ordered_json::object();
        f["plugin"] = inst->plugin;
        f["params"] = params_json(*inst);
        list.push_back(std::move(f));
    }
    return list;
}

// Always writes name, active, functions and children, even when the lists are empty. "parts" and
// "geometry" are written only when present.
ordered_json container_json(Id id) {
    State& s = state();
    const Container* c = s.container(id);
    ordered_json j = ordered_json::object();
    j["name"] = c->name;
    j["active"] = c->active;
    const StandIn& host = StandIn::get();
    ordered_json parts = ordered_json::array();
    if (host.alpha(id)) parts.push_back("ALPHA");
    if (host.key(id)) parts.push_back("KEY");
    if (host.material(id)) parts.push_back("MATERIAL");
    if (host.texture(id)) parts.push_back("TEXTURE");
    if (!parts.empty()) j["parts"] = std::move(parts);
    if (const Geometry* g = s.geometry(c->geometry)) {
        ordered_json gj = ordered_json::object();
        gj["type"] = g->type;
        // A geometry with a plug-in instance is saved from that instance's parameters; otherwise
        // the host's own pairs are saved in their stored order.
        if (const Instance* inst = s.instance(g->instance)) {
            gj["params"] = params_json(*inst);
        } else {
            Members params;
            for (const auto& [name, value] : g->params) params.add(name, value);
            gj["params"] = params.take();
        }
        j["geometry"] = std::move(gj);
    }
    j["functions"] = functions_json(c->functions);
    ordered_json children = ordered_json::array();
    for (Id child : c->children) children.push_back(container_json(child));
    j["children"] = std::move(children);
    return j;
}

}  // namespace

// Returns kNone with error set, prefixed by origin, when the text fails to parse or to pass a
// check. Otherwise it adds the host items, creates the scene, its functions, its containers and
// its directors, calls load(scene) and returns the scene's id.
Id StandIn::load_scene_text(const std::string& text, std::string* error, const std::string& origin) {
    SceneDesc desc;
    try {
        json j = json::parse(text);
        desc = scene_of(j);
    } catch (const json::parse_error& e) {
        // The parser's byte count starts at 1, so 1 is taken off to point at the failing
        // character; a count of 0 stays at 0.
        if (error) *error = origin + ": not valid JSON at " + where_in_text(text, e.byte ? e.byte - 1 : 0);
        return kNone;
    } catch (const DescError& e) {
        if (error) *error = origin + ": " + e.message;
        return kNone;
    } catch (const json::out_of_range& e) {
        // A number the parser cannot hold ("1e400").
        if (error) *error = origin + ": not valid JSON: " + without_exception_id(e.what());
        return kNone;
    } catch (const std::exception& e) {
        // Whatever else reading the text may throw is the file's fault, never an abort.
        if (error) *error = origin + ": cannot read the scene file: " + without_exception_id(e.what());
        return kNone;
    }
    // Host items go in first so that containers and functions built next can use them.
    add_host_items(desc.host);
    Id scene = kestra::host::create_scene(desc.name).id;
    for (const auto& f : desc.functions) add_stored_function(kNone, scene, f);
    for (const auto& c : desc.containers) build(c, scene, kNone);
    make_scene_directors(scene, desc.directors);
    load(scene);
    return scene;
}

Id StandIn::load_scene_file(const std::string& path, std::string* error) {
    std::error_code ec;
    // A folder gets its own message. A path that cannot be examined counts as no folder, and
    // opening it decides.
    if (std::filesystem::is_directory(path, ec)) {
        if (error) *error = path + ": a folder, not a scene file";
        return kNone;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // errno still holds the cause of the failed open.
        if (error) *error = path + ": cannot open the scene file (" + std::strerror(errno) + ")";
        return kNone;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Only bad() counts as a failure, so reaching the end of the file does not.
    if (in.bad()) {
        if (error) *error = path + ": cannot read the scene file";
        return kNone;
    }
    return load_scene_text(text.str(), error, path);
}

// An unknown scene gives "". Members are written in the order scene, functions, containers, then
// directors only when there are any. Host items are never saved, and the output uses a two-space
// indent and ends with a newline.
std::string StandIn::save_scene_text(Id scene) const {
    const Scene* sc = state().scene(scene);
    if (!sc) return "";
    ordered_json j = ordered_json::object();
    j["scene"] = sc->name;
    j["functions"] = functions_json(sc->functions);
    ordered_json containers = ordered_json::array();
    for (Id id : sc->top) containers.push_back(container_json(id));
    j["containers"] = std::move(containers);
    if (ordered_json directors = scene_directors_json(scene); !directors.empty()) j["directors"] = std::move(directors);
    return j.dump(2) + "\n";
}

bool StandIn::save_scene_file(Id scene, const std::string& path, std::string* error) const {
    // The scene is checked before the file is opened, so an unknown scene leaves an existing file
    // untouched.
    if (!state().scene(scene)) {
        if (error) *error = "no scene " + std::to_string(int32_t(scene));
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << save_scene_text(scene);
    // One check after writing catches both a file that could not be opened and a failed write.
    if (!out) {
        if (error) *error = path + ": cannot write the scene file";
        return false;
    }
    return true;
}

}  // namespace kestra::host
