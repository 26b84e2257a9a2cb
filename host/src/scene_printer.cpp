// The scene listing and the change printer of kestra-host run.
//
// The printer does not rebuild and compare the whole scene every frame: the
// host notes the containers whose values, geometry or parts it changes (and
// when objects come, go or are renamed), and the printer lists only those
// again. Plug-ins also write their parameter blocks themselves. The numbers
// and text pointers of a block are small and sit together, so the printer
// keeps a copy of them and compares it every frame. A text written in place,
// in the buffer the host handed out, is announced by its writer
// (kestra/text_written.h) and never compared; only a text whose pointer a
// plug-in turned to a buffer of its own is.
#include "kestra/scene_printer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <set>
#include <string_view>
#include <utility>

#include "fontisbase/ShownText.h"
#include "host_state.h"
#include "kestra/stand_in.h"
#include "listed_secrets.h"
#include "scene_printer_parts.h"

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

// Whether two ranges of whole 4-byte values differ: inline, for the short
// ranges of a block a library call would cost more than the comparison.
inline bool differ(const unsigned char* a, const unsigned char* b, size_t n) {
    uint64_t diff = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        diff |= x ^ y;
    }
    if (i < n) {
        uint32_t x, y;
        std::memcpy(&x, a + i, 4);
        std::memcpy(&y, b + i, 4);
        diff |= x ^ y;
    }
    return diff != 0;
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

std::string quoted_text(const std::string& v) { return "\"" + fontis::consoleText(v, '"') + "\""; }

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

const ScenePrinter::Layout* ScenePrinter::layout_of(const PluginClass* cls) {
    auto [it, made] = layouts_.try_emplace(cls);
    Layout& layout = it->second;
    if (!made) return &layout;
    std::vector<Layout::Range> slots;
    for (size_t i = 0; i < cls->params.size(); ++i) {
        const ParamDef& p = cls->params[i];
        if (!is_listed(p, options_.hidden) || p.offset < 0) continue;
        slots.push_back({p.offset, is_word(p) ? 4 : int32_t(sizeof(char*))});
        if (!is_word(p)) layout.texts.push_back({p.offset, i});
    }
    std::sort(slots.begin(), slots.end(), [](const auto& a, const auto& b) { return a.offset < b.offset; });
    for (const Layout::Range& r : slots) {
        if (!layout.ranges.empty() && layout.ranges.back().offset + layout.ranges.back().length == r.offset)
            layout.ranges.back().length += r.length;
        else
            layout.ranges.push_back(r);
        layout.bytes += size_t(r.length);
    }
    if (!layout.ranges.empty()) {
        layout.first = layout.ranges.front().offset;
        layout.end = layout.ranges.back().offset + layout.ranges.back().length;
    }
    return &layout;
}

bool ScenePrinter::points_away(size_t index) const {
    const Watched& w = watched_[index];
    for (const Layout::Text& t : w.layout->texts) {
        const char* at = nullptr;
        std::memcpy(&at, blocks_[index] + t.offset, sizeof at);
        if (t.index >= w.host_texts->size() || at != (*w.host_texts)[t.index]) return true;
    }
    return false;
}

std::vector<std::string> ScenePrinter::texts_of(size_t index) const {
    std::vector<std::string> texts;
    for (const Layout::Text& t : watched_[index].layout->texts) {
        const char* at = nullptr;
        std::memcpy(&at, blocks_[index] + t.offset, sizeof at);
        texts.emplace_back(at ? at : "");
    }
    return texts;
}

void ScenePrinter::watch_all() {
    watched_.clear();
    blocks_.clear();
    groups_.clear();
    bytes_.clear();
    foreign_.clear();
    text_owner_.clear();
    std::vector<std::pair<Watched, const unsigned char*>> found;
    for (const auto& [id, inst] : state().instances) {
        if (!inst || inst->deleted || inst->scene != scene_ || !inst->cls || !inst->block) continue;
        const Id unit = inst->container != kNone ? inst->container : scene_;
        found.push_back({Watched{&inst->texts, unit, layout_of(inst->cls), false, inst->geometry}, inst->block});
    }
    // By class, so that the look runs over the same ranges for many blocks.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return std::less<>()(a.first.layout, b.first.layout); });
    for (const auto& [w, block] : found) {
        if (groups_.empty() || groups_.back().layout != w.layout)
            groups_.push_back({w.layout, watched_.size(), watched_.size()});
        ++groups_.back().end;
        watched_.push_back(w);
        blocks_.push_back(block);
        for (const Layout::Range& r : w.layout->ranges)
            bytes_.insert(bytes_.end(), block + r.offset, block + r.offset + r.length);
        if (points_away(watched_.size() - 1)) pointer_changed(watched_.size() - 1);
    }
}

void ScenePrinter::look_all(std::set<Id>& dirty) {
    // Memory-bound: fetch the compared lines of the blocks a few instances ahead.
    constexpr size_t kAhead = 8;
    unsigned char* copy = bytes_.data();
    for (const Group& g : groups_) {
        const Layout& layout = *g.layout;
        for (size_t i = g.begin; i < g.end; ++i) {
            if (i + kAhead < g.end) {
                const unsigned char* next = blocks_[i + kAhead];
                for (int32_t at = layout.first; at < layout.end; at += 64) __builtin_prefetch(next + at);
                if (layout.end > layout.first) __builtin_prefetch(next + layout.end - 1);
            }
            const unsigned char* block = blocks_[i];
            bool changed = false;
            for (const Layout::Range& r : layout.ranges) {
                if (differ(copy, block + r.offset, size_t(r.length))) {
                    std::memcpy(copy, block + r.offset, size_t(r.length));
                    changed = true;
                }
                copy += r.length;
            }
            if (!changed) continue;
            mark(dirty, i);
            if (!watched_[i].foreign && points_away(i)) pointer_changed(i);
        }
    }
}

// A text pointer moved away from the host's buffer: from now on its texts are
// compared (the unit is listed again this frame, so they start from what it
// shows now).
void ScenePrinter::pointer_changed(size_t index) {
    watched_[index].foreign = true;
    foreign_.push_back({index, texts_of(index)});
}

bool ScenePrinter::look_foreign(Foreign& f) {
    const Watched& w = watched_[f.watched];
    bool changed = false;
    for (size_t i = 0; i < w.layout->texts.size(); ++i) {
        const char* at = nullptr;
        std::memcpy(&at, blocks_[f.watched] + w.layout->texts[i].offset, sizeof at);
        if (!at) at = "";
        if (std::strcmp(f.texts[i].c_str(), at) != 0) {
            f.texts[i] = at;
            changed = true;
        }
    }
    return changed;
}

void ScenePrinter::mark(std::set<Id>& dirty, size_t index) const {
    const Watched& w = watched_[index];
    dirty.insert(w.unit);
    if (const Geometry* g = state().geometry(w.geometry))
        for (Id sharer : g->sharers)
            if (const Container* c = state().container(sharer); c && c->scene == scene_) dirty.insert(sharer);
}

bool ScenePrinter::owner_of_text(const char* text, size_t* watched) {
    if (text_owner_.empty())
        for (size_t i = 0; i < watched_.size(); ++i)
            for (const Layout::Text& t : watched_[i].layout->texts)
                if (t.index < watched_[i].host_texts->size()) text_owner_[(*watched_[i].host_texts)[t.index]] = i;
    auto it = text_owner_.find(text);
    if (it == text_owner_.end()) return false;
    *watched = it->second;
    return true;
}

void ScenePrinter::print_logs(const std::string& prefix) {
    StandIn& host = StandIn::get();
    const auto& lines = host.console();
    for (; console_ < lines.size(); ++console_) {
        std::string_view text = lines[console_];
        while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
        // A print may be several lines (a pool dump): its line ends stay, every
        // other control byte is escaped, so that text from outside in it
        // cannot steer the terminal.
        out_ << prefix << "console: " << fontis::consoleLines(text) << '\n';
    }
    const auto& cmds = host.commands();
    for (; commands_ < cmds.size(); ++commands_) {
        const CommandRecord& cmd = cmds[commands_];
        out_ << prefix << "command: " << quoted_text(cmd.shown_text) << " -> " << (cmd.result ? "ok" : "failed");
        // A failure says why; a query shows its answer.
        if (!cmd.result)
            out_ << ": " << cmd.shown_reason;
        else if (cmd.verb == "GET" || cmd.verb == "GET_OBJECT")
            out_ << ": " << quoted_text(cmd.shown_answer);
        out_ << "\n";
    }
    const auto& wps = host.world_positions();
    for (; world_positions_ < wps.size(); ++world_positions_) {
        const auto& w = wps[world_positions_];
        const auto* fn = host.instance(w.function);
        out_ << prefix << (fn ? fontis::consoleText(host.container_path(fn->container)) : std::string("?"))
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
        for (const auto& [key, value] : all)
            out_ << "[frame 0] " << fontis::consoleText(key) << ": " << quoted_text(value) << "\n";
    }
    State& s = state();
    s.changed_containers.clear();
    s.tree_changed = false;
    s.written_texts.clear();
    s.written_texts_overflow = false;
    frame(0);
}

void ScenePrinter::frame(long number) {
    const std::string prefix = "[frame " + std::to_string(number) + "] ";
    print_logs(prefix);
    State& s = state();
    // More texts written in place than the host kept: which ones is unknown.
    const bool everything = options_.compare_all || s.tree_changed || s.written_texts_overflow;
    std::map<Id, Unit> now;
    if (everything) {
        now = all_units();
        watch_all();
    } else {
        std::set<Id> dirty;
        for (Id c : s.changed_containers)
            if (const Container* ct = s.container(c); ct && ct->scene == scene_) dirty.insert(c);
        for (const char* text : s.written_texts)
            if (size_t owner; owner_of_text(text, &owner)) mark(dirty, owner);
        look_all(dirty);
        for (Foreign& f : foreign_)
            if (look_foreign(f)) mark(dirty, f.watched);
        // Cameras, directors and shared memory change without a container: the
        // scene's own unit is looked at every frame.
        dirty.insert(scene_);
        for (Id unit : dirty) now[unit] = unit_listing(unit);
    }

    SceneListing changed, gone;
    // Names of containers and shared-memory keys may come from outside too.
    auto compare = [&](const Unit& before, const Unit& after) {
        for (const auto& [key, value] : after) {
            auto it = before.find(key);
            if (it == before.end())
                changed[key] = fontis::consoleText(key) + ": (new) -> " + quoted_text(value);
            else if (it->second != value)
                changed[key] = fontis::consoleText(key) + ": " + quoted_text(it->second) + " -> " + quoted_text(value);
        }
        for (const auto& [key, value] : before)
            if (!after.count(key)) gone[key] = fontis::consoleText(key) + ": " + quoted_text(value) + " -> (gone)";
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
    s.written_texts.clear();
    s.written_texts_overflow = false;
    out_.flush();
}

}  // namespace kestra::host
