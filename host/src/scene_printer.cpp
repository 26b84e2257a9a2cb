// The scene listing and the change printer of kestra-host run.
//
// The printer does not rebuild and compare the whole scene every frame: the
// host notes the containers whose values, geometry or parts it changes (and
// when objects come, go or are renamed), and the printer lists only those
// again. Plug-ins write their parameter blocks themselves, so the printer
// keeps the last seen value of every parameter and compares those raw values,
// which costs little for an idle instance.
#include "kestra/scene_printer.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <set>
#include <utility>

#include "host_state.h"
#include "kestra/stand_in.h"
#include "scene_printer_parts.h"
#include "listed_secrets.h"

namespace kestra::host {

namespace {

// Push buttons and user data hold no value; hidden parameters are the
// plug-ins' bookkeeping (a frame counter, a copy of the last datagram) and are
// listed only when asked for.
bool is_listed(const ParamDef& p, bool hidden) {
    return p.kind != ParamKind::PushButton && p.kind != ParamKind::UserData && (hidden || !p.hidden);
}

bool is_word(const ParamDef& p) {
    switch (p.kind) {
        case ParamKind::Int:
        case ParamKind::Bool:
        case ParamKind::Radio:
        case ParamKind::List:
        case ParamKind::Float:
        case ParamKind::Color:
            return true;
        default:
            return false;
    }
}

void list_params(const std::string& where, Id instance, bool hidden, SceneListing& out) {
    StandIn& host = StandIn::get();
    const Instance* inst = host.instance(instance);
    if (!inst || !inst->cls) return;
    for (const ParamDef& p : inst->cls->params)
        if (is_listed(p, hidden))
            out[where + ": " + inst->plugin + "." + p.name] =
                listed_param_value(p.name, host.param(instance, p.name).value_or(""), !is_word(p));
}

std::string hex_word(uint32_t word) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", word);
    return buf;
}

std::string image_text(Id image) {
    const ImageRecord* im = StandIn::get().image(image);
    if (!im) return "none";
    return im->name + " " + std::to_string(im->width) + "x" + std::to_string(im->height);
}

// The container's transformations and whichever of alpha, key, material and
// texture it has.
void list_parts(const std::string& path, Id container, SceneListing& out) {
    StandIn& host = StandIn::get();
    const std::pair<int32_t, const char*> transformations[] = {{kClassPosition, "position"},
                                                               {kClassRotation, "rotation"},
                                                               {kClassScaling, "scaling"},
                                                               {kClassCenter, "center"}};
    for (const auto& [code, name] : transformations)
        if (auto v = host.transformation(container, code))
            out[path + ": " + name] = listed_numbers({(*v)[0], (*v)[1], (*v)[2]});
    if (const AlphaPart* a = host.alpha(container))
        out[path + ": alpha"] = listed_numbers({a->value}) + (a->active ? "" : " (off)");
    if (const KeyPart* k = host.key(container))
        out[path + ": key"] = "rgb " + std::to_string(k->use_rgb) + ", key " + std::to_string(k->use_key) +
                              ", auto alpha " + std::to_string(k->automatic_alpha) + ", alpha " +
                              listed_numbers({k->alpha}) + (k->active ? "" : " (off)");
    if (const MaterialPart* m = host.material(container)) {
        const std::string at = path + ": material ";
        out[at + "name"] = m->name;
        out[at + "ambient"] = hex_word(m->ambient);
        out[at + "diffuse"] = hex_word(m->diffuse);
        out[at + "specular"] = hex_word(m->specular);
        out[at + "emission"] = hex_word(m->emission);
        out[at + "alpha"] = listed_numbers({m->alpha});
        out[at + "shininess"] = listed_numbers({m->shininess});
        out[at + "enlighted"] = std::to_string(m->enlighted);
    }
    if (const TexturePart* t = host.texture(container)) {
        const std::string at = path + ": texture ";
        out[at + "image"] =
            t->location.empty() ? image_text(t->image) : t->location + " (" + image_text(t->image) + ")";
        if (!t->location2.empty() || t->image2 != kNone)
            out[at + "image 2"] = t->location2 + " (" + image_text(t->image2) + ")";
        out[at + "image size"] = std::to_string(t->image_size[0]) + "x" + std::to_string(t->image_size[1]);
        out[at + "active"] = std::to_string(t->active);
        out[at + "map position"] = listed_numbers({t->map_pos[0], t->map_pos[1]});
        out[at + "map rotation"] = listed_numbers({t->map_rot[0], t->map_rot[1], t->map_rot[2]});
        out[at + "map scale"] = listed_numbers({t->map_scale[0], t->map_scale[1]});
    }
}

// One container's own entries (not its children's).
void list_container(Id id, bool hidden, SceneListing& out) {
    StandIn& host = StandIn::get();
    const Container* c = host.container(id);
    if (!c) return;
    std::string path = host.container_path(id);
    out[path + ": active"] = c->active ? "1" : "0";
    out[path + ": id"] = "#" + std::to_string(id);  // what host commands address it by
    list_parts(path, id, out);
    if (const Geometry* g = host.geometry(c->geometry)) {
        out[path + ": geometry"] = g->type;
        for (const auto& [name, value] : g->params) out[path + ": geometry " + g->type + "." + name] = value;
        list_params(path + ": geometry", g->instance, hidden, out);
    }
    for (Id f : c->functions) list_params(path, f, hidden, out);
    list_keyframes(path, id, out);
}

// The scene's functions, its current camera and every camera once it is
// moved or turned.
void list_scene(Id scene, bool hidden, SceneListing& out) {
    StandIn& host = StandIn::get();
    const Scene* sc = host.scene(scene);
    if (!sc) return;
    for (Id f : sc->functions) list_params("scene", f, hidden, out);
    list_directors(scene, out);
    list_shared_memory(scene, out);
    out["scene: id"] = "#" + std::to_string(scene);
    out["scene: current camera"] = std::to_string(sc->current_camera);
    for (int n = 1; n <= 16; ++n) {
        const auto* cam = host.camera(sc->cameras[n - 1]);
        const auto pos = host.camera_position(sc->cameras[n - 1]);
        if (!cam || !pos) continue;
        const bool moved =
            (*pos)[0] != 0 || (*pos)[1] != 0 || (*pos)[2] != 0 || cam->pan != 0 || cam->tilt != 0 || cam->twist != 0;
        if (moved)
            out["scene: camera " + std::to_string(n)] =
                "position " + listed_numbers({(*pos)[0], (*pos)[1], (*pos)[2]}) + ", pan " +
                listed_numbers({cam->pan}) + ", tilt " + listed_numbers({cam->tilt}) + ", twist " +
                listed_numbers({cam->twist});
    }
}

// The scene's containers in pre-order.
std::vector<Id> containers_of(Id scene) {
    std::vector<Id> order;
    const Scene* sc = StandIn::get().scene(scene);
    if (!sc) return order;
    std::vector<Id> stack(sc->top.rbegin(), sc->top.rend());
    while (!stack.empty()) {
        Id id = stack.back();
        stack.pop_back();
        const Container* c = StandIn::get().container(id);
        if (!c) continue;
        order.push_back(id);
        for (auto it = c->children.rbegin(); it != c->children.rend(); ++it) stack.push_back(*it);
    }
    return order;
}

}  // namespace

std::string listed_numbers(std::initializer_list<double> values) {
    std::string out;
    char buf[32];
    for (double v : values) {
        std::snprintf(buf, sizeof buf, "%g", v);
        out += (out.empty() ? "" : " ") + std::string(buf);
    }
    return out;
}

std::string quoted_text(const std::string& v) {
    std::string out = "\"";
    for (char ch : v) {
        if (ch == '\n')
            out += "\\n";
        else if (ch == '"')
            out += "\\\"";
        else
            out += ch;
    }
    return out + "\"";
}

SceneListing scene_listing(Id scene, bool hidden) {
    SceneListing out;
    const Scene* sc = StandIn::get().scene(scene);
    if (!sc) return out;
    list_scene(scene, hidden, out);
    for (Id c : containers_of(scene)) list_container(c, hidden, out);
    return out;
}

std::map<std::string, std::string> StandIn::listing(Id scene) const { return scene_listing(scene); }

ScenePrinter::ScenePrinter(Id scene, std::ostream& out, Options options)
    : scene_(scene), out_(out), options_(options) {}

ScenePrinter::Unit ScenePrinter::unit_listing(Id unit) const {
    Unit out;
    if (unit == scene_) {
        list_scene(scene_, options_.hidden, out);
    } else {
        list_container(unit, options_.hidden, out);
    }
    return out;
}

std::map<Id, ScenePrinter::Unit> ScenePrinter::all_units() const {
    std::map<Id, Unit> units;
    if (!StandIn::get().scene(scene_)) return units;
    units[scene_] = unit_listing(scene_);
    for (Id c : containers_of(scene_)) units[c] = unit_listing(c);
    return units;
}

const std::vector<ScenePrinter::Slot>* ScenePrinter::slots_of(const PluginClass* cls) {
    auto [it, made] = slots_.try_emplace(cls);
    if (made)
        for (const ParamDef& p : cls->params)
            if (is_listed(p, options_.hidden) && p.offset >= 0) it->second.push_back(Slot{p.offset, is_word(p)});
    return &it->second;
}

void ScenePrinter::watch_all() {
    watched_.clear();
    words_.clear();
    texts_.clear();
    for (const auto& [id, inst] : state().instances) {
        if (!inst || inst->deleted || inst->scene != scene_ || !inst->cls || !inst->block) continue;
        Watched w;
        w.block = inst->block;
        w.unit = inst->container != kNone ? inst->container : scene_;
        w.slots = slots_of(inst->cls);
        w.first_word = words_.size();
        w.first_text = texts_.size();
        for (const Slot& slot : *w.slots) {
            if (slot.word)
                words_.push_back(0);
            else
                texts_.emplace_back();
        }
        look(w);
        watched_.push_back(w);
    }
}

bool ScenePrinter::look(const Watched& w) {
    bool changed = false;
    uint32_t* word = words_.data() + w.first_word;
    std::string* text = texts_.data() + w.first_text;
    for (const Slot& slot : *w.slots) {
        if (slot.word) {
            uint32_t v;
            std::memcpy(&v, w.block + slot.offset, sizeof v);
            if (*word != v) {
                *word = v;
                changed = true;
            }
            ++word;
        } else {
            const char* t = nullptr;
            std::memcpy(&t, w.block + slot.offset, sizeof t);
            if (!t) t = "";
            if (std::strcmp(text->c_str(), t) != 0) {
                *text = t;
                changed = true;
            }
            ++text;
        }
    }
    return changed;
}

void ScenePrinter::print_logs(const std::string& prefix) {
    StandIn& host = StandIn::get();
    const auto& lines = host.console();
    for (; console_ < lines.size(); ++console_) {
        std::string line = lines[console_];
        while (!line.empty() && line.back() == '\n') line.pop_back();
        out_ << prefix << "console: " << line << "\n";
    }
    const auto& cmds = host.commands();
    for (; commands_ < cmds.size(); ++commands_)
        out_ << prefix << "command: " << quoted_text(cmds[commands_].text) << " -> "
             << (cmds[commands_].result ? "ok" : "failed") << "\n";
    const auto& wps = host.world_positions();
    for (; world_positions_ < wps.size(); ++world_positions_) {
        const auto& w = wps[world_positions_];
        const auto* fn = host.instance(w.function);
        out_ << prefix << (fn ? host.container_path(fn->container) : std::string("?"))
             << ": world position: " << listed_numbers({w.longitude, w.latitude, w.altitude})
             << (w.reply ? "" : " (no altitude)") << "\n";
    }
}

void ScenePrinter::start() {
    units_ = all_units();
    watch_all();
    if (!options_.changes_only) {
        SceneListing all;
        for (const auto& [unit, entries] : units_) all.insert(entries.begin(), entries.end());
        for (const auto& [key, value] : all) out_ << "[frame 0] " << key << ": " << quoted_text(value) << "\n";
    }
    state().changed_containers.clear();
    state().tree_changed = false;
    frame(0);
}

void ScenePrinter::frame(long number) {
    const std::string prefix = "[frame " + std::to_string(number) + "] ";
    print_logs(prefix);
    State& s = state();
    const bool everything = options_.compare_all || s.tree_changed;
    std::map<Id, Unit> now;
    if (everything) {
        now = all_units();
        watch_all();
    } else {
        std::set<Id> dirty;
        for (Id c : s.changed_containers)
            if (const Container* ct = s.container(c); ct && ct->scene == scene_) dirty.insert(c);
        // Memory-bound: fetch the blocks a few instances ahead.
        for (size_t i = 0; i < watched_.size(); ++i) {
            if (i + 8 < watched_.size()) __builtin_prefetch(watched_[i + 8].block);
            if (look(watched_[i])) dirty.insert(watched_[i].unit);
        }
        // Cameras, directors and shared memory change without a container: the
        // scene's own unit is looked at every frame.
        dirty.insert(scene_);
        for (Id unit : dirty) now[unit] = unit_listing(unit);
    }

    SceneListing changed, gone;
    auto compare = [&](const Unit& before, const Unit& after) {
        for (const auto& [key, value] : after) {
            auto it = before.find(key);
            if (it == before.end())
                changed[key] = key + ": (new) -> " + quoted_text(value);
            else if (it->second != value)
                changed[key] = key + ": " + quoted_text(it->second) + " -> " + quoted_text(value);
        }
        for (const auto& [key, value] : before)
            if (!after.count(key)) gone[key] = key + ": " + quoted_text(value) + " -> (gone)";
    };
    static const Unit kEmpty;
    for (const auto& [unit, after] : now) {
        auto it = units_.find(unit);
        compare(it == units_.end() ? kEmpty : it->second, after);
    }
    if (everything)
        for (const auto& [unit, before] : units_)
            if (!now.count(unit)) compare(before, kEmpty);
    for (const auto& [key, line] : changed) out_ << prefix << line << "\n";
    for (const auto& [key, line] : gone) out_ << prefix << line << "\n";

    if (everything)
        units_ = std::move(now);
    else
        for (auto& [unit, entries] : now) units_[unit] = std::move(entries);
    s.changed_containers.clear();
    s.tree_changed = false;
    out_.flush();
}

}  // namespace kestra::host
