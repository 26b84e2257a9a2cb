// Directors, channels and keyframes in scene files (see scene_file_animation.h).
#include "scene_file_animation.h"

#include <cmath>
#include <cstdint>
#include <map>

#include "animation_state.h"
#include "host_state.h"
#include "kestra/stand_in.h"

namespace kestra::host {

namespace {

using json = nlohmann::json;                // as the file is read
using saved_json = nlohmann::ordered_json;  // as it is written: members in order

// A fault found while reading: the place and what is wrong with it.
struct Fault {
    // The whole text that read_scene_directors returns, with the place first, for example
    // "directors[1].channels[0].container: no container \"X\" in the scene".
    std::string message;
};

// Throws rather than returns, so each reader below stops at its first fault without checking
// results; read_scene_directors is where it is caught.
[[noreturn]] void fault(const std::string& where, const std::string& what) { throw Fault{where + ": " + what}; }

struct KeyframeKind {
    // The name a file gives the kind; several host codes share one word.
    const char* word;
    // The host's code for the keyframe type, stored in KeyframeDesc::type.
    int32_t type;
    // How many numbers a value of this kind holds: 1, 3 or 4.
    size_t values;
};
// The kinds a file names; other host codes of the same kind are saved as the first of their kind.
constexpr KeyframeKind kKinds[] = {{"float", 22, 1},  {"int", 23, 1}, {"bool", 24, 1}, {"color", 25, 4}, {"xyz", 27, 3},
                                   {"color", 156, 4}, {"xyz", 28, 3}, {"xyz", 29, 3},  {"xyz", 163, 3}};

// Takes the first entry of the word, so "color" reads as 25 and "xyz" as 27; null for a word the
// table lacks.
const KeyframeKind* kind_of_word(const std::string& word) {
    for (const KeyframeKind& k : kKinds)
        if (word == k.word) return &k;
    return nullptr;
}

// The entry of a host code, or null for a code not in the table; scene_directors_json skips
// keyframes of such codes.
const KeyframeKind* kind_of_type(int32_t type) {
    for (const KeyframeKind& k : kKinds)
        if (type == k.type) return &k;
    return nullptr;
}

// An object with only these members.
const json& object_at(const json& j, const std::string& where, std::initializer_list<const char*> members) {
    if (!j.is_object()) fault(where, "must be an object");
    // Each key must be one of `members`, and the first unknown one stops the reading; members that
    // are missing are left for the callers to handle.
    for (const auto& item : j.items()) {
        bool known = false;
        for (const char* m : members) known = known || item.key() == m;
        if (!known) fault(where, "unknown key \"" + item.key() + "\"");
    }
    return j;
}

const json& list_at(const json& j, const char* key, const std::string& where) {
    // A static empty list, so that a missing member can be returned by reference without a
    // temporary that would dangle.
    static const json kNoItems = json::array();
    if (!j.contains(key)) return kNoItems;
    if (!j[key].is_array()) fault(where + "." + key, "must be a list");
    return j[key];
}

std::string name_at(const json& j, const std::string& where) {
    // Unlike a missing number, a missing name is a fault; an empty text is refused as well.
    if (!j.contains("name")) fault(where, "missing \"name\"");
    if (!j["name"].is_string() || j["name"].get<std::string>().empty())
        fault(where + ".name", "must be a text that is not empty");
    return j["name"].get<std::string>();
}

double number_at(const json& j, const char* key, const std::string& where) {
    // A missing number reads as 0, so a director without "start" and "end" runs from 0 to 0.
    if (!j.contains(key)) return 0;
    if (!j[key].is_number()) fault(where + "." + key, "must be a number");
    return j[key].get<double>();
}

std::vector<float> values_of(const json& j, const KeyframeKind& kind, const std::string& where) {
    // Starts with kind.values zeros, so a keyframe without "value" holds one zero, three for xyz
    // or four for color.
    std::vector<float> out(kind.values, 0.0f);
    if (!j.contains("value")) return out;
    const json& v = j["value"];
    const std::string at = where + ".value";
    if (kind.values > 1) {
        // A multi-number kind needs a list of exactly that length: a color with three numbers is
        // refused, as is any list item that is not a number.
        if (!v.is_array() || v.size() != kind.values)
            fault(at, std::string("must be a list of ") + std::to_string(kind.values) + " numbers");
        for (size_t i = 0; i < kind.values; ++i) {
            if (!v[i].is_number())
                fault(at, std::string("must be a list of ") + std::to_string(kind.values) + " numbers");
            out[i] = v[i].get<float>();
        }
    } else if (kind.type == 24) {
        // Accepts true, false and the integers 0 and 1; 1.0 or 2 is refused.
        if (v.is_boolean())
            out[0] = v.get<bool>() ? 1.0f : 0.0f;
        else if (v.is_number_integer() && (v.get<int64_t>() == 0 || v.get<int64_t>() == 1))
            out[0] = float(v.get<int64_t>());
        else
            fault(at, "must be true, false, 0 or 1");
    } else if (kind.type == 23) {
        // An unsigned JSON number is checked against INT32_MAX alone and a signed one against both
        // bounds; a non-integer such as 1.5 never fits.
        const bool fits = v.is_number_unsigned()  ? v.get<uint64_t>() <= uint64_t(INT32_MAX)
                          : v.is_number_integer() ? v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX
                                                  : false;
        if (!fits) fault(at, "must be a whole number of 32 bits");
        // After the check the value lies within 32 bits, so reading it as int64_t cannot wrap.
        out[0] = float(v.get<int64_t>());
    } else {
        // The float kind takes any JSON number, integers included.
        if (!v.is_number()) fault(at, "must be a number");
        out[0] = v.get<float>();
    }
    // Refuses any value that is not finite once converted to float.
    for (float f : out)
        if (!std::isfinite(f)) fault(at, "is too large for a keyframe value");
    return out;
}

KeyframeDesc keyframe_of(const json& j, const std::string& at) {
    // Keys are checked first, so an unknown key is reported before a bad name or type.
    object_at(j, at, {"name", "type", "time", "value"});
    KeyframeDesc k;
    k.name = name_at(j, at);
    // A keyframe without "type" is a float.
    std::string word = "float";
    if (j.contains("type")) {
        if (!j["type"].is_string()) fault(at + ".type", "must be a text");
        word = j["type"].get<std::string>();
    }
    const KeyframeKind* kind = kind_of_word(word);
    if (!kind) fault(at + ".type", "\"" + word + "\" is not float, int, bool, xyz or color");
    k.type = kind->type;
    k.time = number_at(j, "time", at);
    k.values = values_of(j, *kind, at);
    return k;
}

// The file's containers by path ("A", "A/B"), as the host names them.
using ContainerPaths = std::map<std::string, const json*>;

// Walks the containers depth-first and keys each one by its slash-joined path: a child "B" of "A"
// becomes "A/B". Names are read without checks, because the containers have been checked before
// this runs.
void container_paths(const json& list, const std::string& parent, ContainerPaths& out) {
    for (const json& c : list) {
        const std::string path =
            parent.empty() ? c["name"].get<std::string>() : parent + "/" + c["name"].get<std::string>();
        // The pointer refers into the scene's JSON, so the map can be used only while that
        // document lives; a later container with the same path replaces the earlier one.
        out[path] = &c;
        if (c.contains("children")) container_paths(c["children"], path, out);
    }
}

// The kinds of parameter a channel's values can go to.
bool animatable(ParamKind kind) {
    // Only these three kinds can take channel values; any other kind is refused in
    // check_animated_parameter.
    return kind == ParamKind::Float || kind == ParamKind::Int || kind == ParamKind::Bool;
}

// A function's parameter "Plugin.Parameter" on the container: checked
// against the container's functions in the file and the plug-in's class.
void check_animated_parameter(const std::string& animates, const std::string& container, const json& c,
                              const std::string& at) {
    // The text before the first dot names the plug-in and the rest names the parameter:
    // "Blur.radius.x" gives "Blur" and "radius.x".
    const size_t dot = animates.find('.');
    // This is reached only when animated_part returned 0, so a text without a dot is neither a
    // named part nor a parameter.
    if (dot == std::string::npos)
        fault(at, "\"" + animates +
                      "\" is not alpha, position, rotation, scaling, center or Plugin.Parameter (a parameter of a "
                      "function of the container)");
    const std::string plugin = animates.substr(0, dot), name = animates.substr(dot + 1);
    bool found = false;
    // A container without "functions" has no plug-in, so any parameter on it is refused.
    if (c.contains("functions"))
        for (const json& f : c["functions"]) found = found || f["plugin"].get<std::string>() == plugin;
    if (!found) fault(at, "the container \"" + container + "\" has no function of plug-in \"" + plugin + "\"");
    // A plug-in the host has no class for falls through to the same message as an unknown
    // parameter.
    const PluginClass* cls = state().find_class(plugin);
    const ParamDef* p = cls ? cls->find(name) : nullptr;
    if (!p) fault(at, "plug-in " + plugin + " has no parameter \"" + name + "\"");
    if (!animatable(p->kind)) fault(at, "\"" + name + "\" of " + plugin + " is not a number or a boolean");
}

// What a channel animates, and whether its keyframes' kinds fit it: alpha
// takes float or int keyframes, the transformations xyz ones, a parameter
// float, int or bool ones. Whether the container has an alpha is not known
// here: a plug-in may give it one as the scene starts (a dissolving
// FeedSelector its children), so a channel on alpha says so as it runs.
void check_animates(const ChannelDesc& ch, const json& c, const std::string& at) {
    // animated_part gives 0 for any text that is not a named part, and such a text is then checked
    // as Plugin.Parameter.
    const int32_t part = animated_part(ch.animates);
    if (part == 0) check_animated_parameter(ch.animates, ch.container, c, at + ".animates");
    for (size_t i = 0; i < ch.keyframes.size(); ++i) {
        const int32_t t = ch.keyframes[i].type;
        // Every type here came from the table through keyframe_of, so kind_of_type finds an entry
        // for it.
        const bool xyz = kind_of_type(t)->values == 3;
        // Alpha takes float (22) or int (23), another named part takes any three-number kind
        // whatever its code, and a parameter takes float, int or bool (24); a color keyframe fits
        // none of these.
        const bool fits = part == kClassAlpha ? t == 22 || t == 23 : part != 0 ? xyz : t == 22 || t == 23 || t == 24;
        if (!fits)
            fault(at + ".keyframes[" + std::to_string(i) + "].type",
                  "\"" + std::string(kind_of_type(t)->word) + "\" does not fit what the channel animates (\"" +
                      ch.animates + "\")");
    }
}

ChannelDesc channel_of(const json& j, const std::string& at, const ContainerPaths& paths) {
    object_at(j, at, {"name", "container", "animates", "keyframes"});
    ChannelDesc ch;
    // The name comes first, then the container, whose path must be one that container_paths found.
    ch.name = name_at(j, at);
    if (!j.contains("container")) fault(at, "missing \"container\"");
    if (!j["container"].is_string()) fault(at + ".container", "must be a text (the container's path, \"A/B\")");
    ch.container = j["container"].get<std::string>();
    const auto c = paths.find(ch.container);
    if (c == paths.end()) fault(at + ".container", "no container \"" + ch.container + "\" in the scene");
    // Without "animates" the channel only holds keyframes and gets no further checks.
    if (j.contains("animates")) {
        if (!j["animates"].is_string()) fault(at + ".animates", "must be a text");
        ch.animates = j["animates"].get<std::string>();
    }
    // Keyframes are read before "animates" is checked, so a bad keyframe is reported before a
    // mismatch.
    const json& keyframes = list_at(j, "keyframes", at);
    for (size_t i = 0; i < keyframes.size(); ++i)
        ch.keyframes.push_back(keyframe_of(keyframes[i], at + ".keyframes[" + std::to_string(i) + "]"));
    // c->second is the container's own JSON, which gives check_animated_parameter its functions.
    if (!ch.animates.empty()) check_animates(ch, *c->second, at);
    return ch;
}

DirectorDesc director_of(const json& j, const std::string& at, const ContainerPaths& paths) {
    object_at(j, at, {"name", "start", "end", "channels"});
    DirectorDesc d;
    d.name = name_at(j, at);
    // Start and end are not compared with each other here.
    d.start = number_at(j, "start", at);
    d.end = number_at(j, "end", at);
    const json& channels = list_at(j, "channels", at);
    for (size_t i = 0; i < channels.size(); ++i)
        d.channels.push_back(channel_of(channels[i], at + ".channels[" + std::to_string(i) + "]", paths));
    return d;
}

Id container_at_path(Id scene, const std::string& path) {
    // Searches the scene's containers one by one and returns kNone when no container has that
    // path, for example one that was deleted after reading.
    for (Id id : containers_in_order(scene))
        if (container_path(id) == path) return id;
    return kNone;
}

}  // namespace

// Names are checked against everything already in `out`, including entries it held on entry; the
// directors read before a fault stay in `out`.
std::string read_scene_directors(const json& scene, std::vector<DirectorDesc>& out) {
    try {
        // No "directors" member means no directors and no fault.
        if (!scene.contains("directors")) return "";
        const json& directors = scene["directors"];
        if (!directors.is_array()) fault("directors", "must be a list");
        ContainerPaths paths;
        // Without "containers" the path map stays empty, so the container of every channel is
        // refused.
        if (scene.contains("containers")) container_paths(scene["containers"], "", paths);
        for (size_t i = 0; i < directors.size(); ++i) {
            const std::string at = "directors[" + std::to_string(i) + "]";
            DirectorDesc d = director_of(directors[i], at, paths);
            // A second director with the same name stops the reading at that director's name.
            for (const DirectorDesc& other : out)
                if (other.name == d.name) fault(at + ".name", "a second director \"" + d.name + "\"");
            out.push_back(std::move(d));
        }
    } catch (const Fault& f) {
        return f.message;
    }
    return "";
}

void make_scene_directors(Id scene, const std::vector<DirectorDesc>& directors) {
    StandIn& host = StandIn::get();
    for (const DirectorDesc& d : directors) {
        // Builds in file order, director first, then its channels, then each channel's keyframes,
        // handing each new id down to the next call.
        const Id director = host.add_director(scene, d.name, d.start, d.end);
        for (const ChannelDesc& ch : d.channels) {
            // A plug-in's start-up may have deleted the container again.
            const Id channel = host.add_channel(director, container_at_path(scene, ch.container), ch.name, ch.animates);
            for (const KeyframeDesc& k : ch.keyframes) host.add_keyframe(channel, k.name, k.type, k.time, k.values);
        }
    }
}

saved_json scene_directors_json(Id scene) {
    // Writes what the host holds now rather than what was read, in the order that anim.directors
    // and each record's id lists give.
    const AnimationState& anim = animation_state();
    saved_json list = saved_json::array();
    for (const auto& [id, d] : anim.directors) {
        if (d.scene != scene) continue;
        saved_json dj = saved_json::object();
        dj["name"] = d.name;
        dj["start"] = d.start;
        dj["end"] = d.end;
        saved_json channels = saved_json::array();
        for (Id chid : d.channels) {
            const ChannelRecord& ch = anim.channels.at(chid);
            // A channel whose container is gone is left out, since its path can no longer be
            // written.
            if (!state().container(ch.container)) continue;
            saved_json cj = saved_json::object();
            cj["name"] = ch.name;
            cj["container"] = container_path(ch.container);
            if (!ch.animates.empty()) cj["animates"] = ch.animates;
            saved_json keyframes = saved_json::array();
            for (Id kid : ch.keyframes) {
                const KeyframeRecord& k = anim.keyframes.at(kid);
                // A code the table lacks is left out; a known one is saved under its kind's word,
                // so 156 is written as "color" and reads back as 25.
                const KeyframeKind* kind = kind_of_type(k.type);
                if (!kind) continue;
                saved_json kj = saved_json::object();
                kj["name"] = k.name;
                kj["type"] = kind->word;
                kj["time"] = k.time;
                // One-number kinds keep their JSON type: bool as true or false, int as a whole
                // number and float as a number, so values_of accepts them again.
                if (kind->values == 1)
                    kj["value"] = k.type == 24   ? saved_json(k.v[0] != 0)
                                  : k.type == 23 ? saved_json(int32_t(k.v[0]))
                                                 : saved_json(k.v[0]);
                else
                    kj["value"] = std::vector<float>(k.v, k.v + kind->values);
                keyframes.push_back(std::move(kj));
            }
            cj["keyframes"] = std::move(keyframes);
            channels.push_back(std::move(cj));
        }
        dj["channels"] = std::move(channels);
        list.push_back(std::move(dj));
    }
    return list;
}

}  // namespace kestra::host
