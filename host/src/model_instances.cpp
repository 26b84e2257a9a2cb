// Plug-in instances: creation with their parameter block, parameter values as
// text, deletion with deferred clean-up.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "block_arena.h"
#include "host_state.h"
#include "kestra/scene_printer.h"

namespace kestra::host {

int32_t type_code_of(ParamKind kind) {
    switch (kind) {
        case ParamKind::Float:
            return 1;
        case ParamKind::Int:
            return 2;
        case ParamKind::Bool:
            return 3;
        case ParamKind::Color:
            return 4;
        case ParamKind::Radio:
            return 5;
        case ParamKind::PushButton:
            return 6;
        case ParamKind::File:
            return 7;
        case ParamKind::String:
            return 8;
        case ParamKind::Image:
            return 9;
        case ParamKind::Text:
            return 11;
        case ParamKind::Container:
            return 16;
        case ParamKind::List:
            return 31;
        case ParamKind::UserData:
            return 0;
    }
    return 0;
}

const char* kind_name(ParamKind kind) {
    switch (kind) {
        case ParamKind::Int:
            return "int";
        case ParamKind::Float:
            return "float";
        case ParamKind::Bool:
            return "bool";
        case ParamKind::Radio:
            return "radio";
        case ParamKind::List:
            return "list";
        case ParamKind::Color:
            return "color";
        case ParamKind::String:
            return "string";
        case ParamKind::Text:
            return "text";
        case ParamKind::Container:
            return "container";
        case ParamKind::Image:
            return "image";
        case ParamKind::File:
            return "file";
        case ParamKind::PushButton:
            return "button";
        case ParamKind::UserData:
            return "userdata";
    }
    return "?";
}

bool is_text_kind(ParamKind kind) {
    return kind == ParamKind::String || kind == ParamKind::Text || kind == ParamKind::Container ||
           kind == ParamKind::Image || kind == ParamKind::File;
}

const ParamDef* PluginClass::find(const std::string& n) const {
    for (const auto& p : params)
        if (p.name == n && p.kind != ParamKind::UserData) return &p;
    return nullptr;
}

const ParamDef* PluginClass::by_number(int32_t number) const {
    for (const auto& p : params)
        if (p.number == number) return &p;
    return nullptr;
}

const ParamDef* PluginClass::by_offset(int32_t offset) const {
    for (const auto& p : params)
        if (p.offset == offset && p.kind != ParamKind::PushButton && p.kind != ParamKind::UserData) return &p;
    return nullptr;
}

int param_index(const PluginClass& cls, const ParamDef& p) { return int(&p - cls.params.data()); }

std::string plugin_name_from_path(const std::string& path, const char* prefix) {
    size_t n = std::strlen(prefix);
    return path.compare(0, n, prefix) == 0 ? path.substr(n) : path;
}

namespace {

template <class T>
T& at(Instance& inst, const ParamDef& p) {
    return *reinterpret_cast<T*>(inst.block + p.offset);
}

void set_text(Instance& inst, const ParamDef& p, const std::string& text, size_t limit) {
    int idx = param_index(*inst.cls, p);
    char* buf = inst.texts[idx];
    size_t n = std::min(text.size(), std::min(limit, size_t(p.text_capacity - 1)));
    std::memcpy(buf, text.data(), n);
    buf[n] = 0;
    // The slot always points at the host's buffer again after a host write.
    at<char*>(inst, p) = buf;
}

void set_defaults(Instance& inst) {
    const PluginClass& cls = *inst.cls;
    inst.texts.assign(cls.params.size(), nullptr);
    for (const ParamDef& p : cls.params) {
        switch (p.kind) {
            case ParamKind::Int:
            case ParamKind::Bool:
            case ParamKind::Radio:
            case ParamKind::List:
                at<int32_t>(inst, p) = p.int_default;
                break;
            case ParamKind::Float:
                at<float>(inst, p) = p.float_default;
                break;
            case ParamKind::Color:
                at<uint32_t>(inst, p) = p.color_default;
                break;
            case ParamKind::PushButton:
            case ParamKind::UserData:
                break;
            default:
                inst.texts[param_index(cls, p)] = static_cast<char*>(std::calloc(p.text_capacity, 1));
                set_text(inst, p, p.text_default, size_t(-1));
        }
    }
}

void free_instance(Id id) {
    State& s = state();
    auto it = s.instances.find(id);
    if (it == s.instances.end()) return;
    Instance& inst = *it->second;
    for (char* t : inst.texts) std::free(t);
    free_block(inst.block);
    s.instances.erase(it);
}

void finish(Id id) {
    State& s = state();
    auto it = s.instances.find(id);
    if (it == s.instances.end()) return;
    Instance& inst = *it->second;
    call_cleanup(inst);
    s.drop_id(id);
    for (auto& hook : s.on_instance_cleanup) hook(id);
    free_instance(id);
}

std::string_view trimmed(std::string_view t) {
    const size_t first = t.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return t.substr(first, t.find_last_not_of(" \t") - first + 1);
}

// The entry a text names: the same text, else the same without the blanks
// around it (labels are often padded: " Comma "); -1 for none.
int entry_index(const std::vector<std::string>& entries, const std::string& text) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == text) return int(i);
    for (size_t i = 0; i < entries.size(); ++i)
        if (trimmed(entries[i]) == trimmed(text)) return int(i);
    return -1;
}

// "the entries: "Tab" (0), "Comma" (1)", the first few of a long list.
std::string entries_text(const std::vector<std::string>& entries) {
    constexpr size_t kShown = 20;
    if (entries.empty()) return "the list has no entries";
    std::string out = "the entries:";
    for (size_t i = 0; i < entries.size() && i < kShown; ++i)
        out += (i ? ", \"" : " \"") + std::string(trimmed(entries[i])) + "\" (" + std::to_string(i) + ")";
    if (entries.size() > kShown) out += ", ... (" + std::to_string(entries.size()) + " in all)";
    return out;
}

bool parse_int(const std::string& t, long long& out) {
    errno = 0;
    char* end = nullptr;
    out = std::strtoll(t.c_str(), &end, 0);
    return errno == 0 && end != t.c_str() && *end == 0;
}

}  // namespace

Id create_instance(const std::string& plugin, Id container, Id scene, Id geometry) {
    State& s = state();
    const PluginClass* cls = s.find_class(plugin);
    Id id = s.new_id(ObjectKind::Instance, kClassFunction, container, scene);
    auto inst = std::make_unique<Instance>();
    inst->id = id;
    inst->plugin = plugin;
    inst->cls = cls;
    inst->container = container;
    inst->scene = scene;
    inst->geometry = geometry;
    // Placeholders get a zeroed block the size of the frame's common part, so a
    // reader of "Magic" finds 0 and leaves it alone.
    inst->block = allocate_block(cls ? std::max(cls->block_size, 8) : 64);
    if (cls) set_defaults(*inst);
    Instance& ref = *inst;
    s.instances[id] = std::move(inst);
    if (geometry == kNone) {
        if (Container* c = s.container(container))
            c->functions.push_back(id);
        else if (Scene* sc = s.scene(scene))
            sc->functions.push_back(id);
    }
    s.structure_changed();
    if (cls) call_init_function(ref);
    return id;
}

void delete_instance(Id id) {
    State& s = state();
    Instance* inst = s.instance(id);
    if (!inst) return;
    inst->deleted = true;
    if (Container* c = s.container(inst->container))
        c->functions.erase(std::remove(c->functions.begin(), c->functions.end(), id), c->functions.end());
    if (Scene* sc = s.scene(inst->scene))
        sc->functions.erase(std::remove(sc->functions.begin(), sc->functions.end(), id), sc->functions.end());
    s.structure_changed();
    if (s.on_stack(id)) {
        // Its entry point is still running: the id goes at once, the block stays
        // until the outermost call returns.
        s.drop_id(id);
        s.pending_cleanup.push_back(id);
        return;
    }
    finish(id);
}

namespace {

// What a waiting SET takes against the bound: its whole record, so that an
// empty value costs too.
size_t waiting_bytes(const State::PendingSet& set) {
    return sizeof(State::PendingSet) + set.param.size() + set.text.size();
}

// Stores the value as the editor would and raises the change callback.
bool store_and_call_back(Instance& inst, const ParamDef& p, const std::string& text, std::string* error) {
    if (!store_param_text(inst, p, text, error)) return false;
    call_changed(inst, p.number);
    return true;
}

// The sets queued so far, oldest first, each with its change callback; a set
// that a callback queues waits for the next outermost return, so a plug-in
// that sets itself from its own callback moves one step per call, never in a
// loop here. A set leaves the queue before it is applied: a SET its callback
// sends to the same parameter then waits only behind the ones still queued.
void apply_pending_sets() {
    State& s = state();
    if (s.applying_sets || s.pending_sets.empty()) return;
    s.applying_sets = true;
    for (size_t left = s.pending_sets.size(); left > 0 && !s.pending_sets.empty(); --left) {
        State::PendingSet set = std::move(s.pending_sets.front());
        s.pending_sets.pop_front();
        s.pending_set_bytes -= waiting_bytes(set);
        const auto waiting = s.sets_waiting.find({set.instance, set.param});
        if (waiting != s.sets_waiting.end() && --waiting->second == 0) s.sets_waiting.erase(waiting);
        Instance* inst = s.instance(set.instance);  // gone meanwhile: nothing to set
        const ParamDef* p = inst && inst->cls ? inst->cls->find(set.param) : nullptr;
        if (p) store_and_call_back(*inst, *p, set.text, nullptr);
    }
    s.applying_sets = false;
}

// A value written straight into a parameter is newer than the SETs waiting
// for it: they are dropped, so that they cannot overwrite it later.
void drop_waiting_sets(Id instance, const std::string& param) {
    State& s = state();
    if (!s.sets_waiting.erase({instance, param})) return;
    std::erase_if(s.pending_sets, [&](const State::PendingSet& set) {
        if (set.instance != instance || set.param != param) return false;
        s.pending_set_bytes -= waiting_bytes(set);
        return true;
    });
}

}  // namespace

void run_deferred() {
    apply_pending_sets();
    std::vector<Id>& pending = state().pending_cleanup;
    while (!pending.empty()) {
        Id id = pending.front();
        pending.erase(pending.begin());
        finish(id);
    }
}

std::string param_text(const Instance& cinst, const ParamDef& p) {
    Instance& inst = const_cast<Instance&>(cinst);
    char buf[64];
    switch (p.kind) {
        case ParamKind::Int:
        case ParamKind::Bool:
        case ParamKind::Radio:
        case ParamKind::List:
            std::snprintf(buf, sizeof buf, "%d", at<int32_t>(inst, p));
            return buf;
        case ParamKind::Float:
            std::snprintf(buf, sizeof buf, "%.9g", double(at<float>(inst, p)));
            return buf;
        case ParamKind::Color:
            std::snprintf(buf, sizeof buf, "0x%08X", at<uint32_t>(inst, p));
            return buf;
        case ParamKind::PushButton:
        case ParamKind::UserData:
            return "";
        default: {
            const char* t = at<char*>(inst, p);
            return t ? std::string(t) : std::string();
        }
    }
}

namespace {

// Reads the text as a value of the parameter's kind and, given an instance,
// stores it there; without one it only checks.
bool store_value(Instance* inst, const ParamDef& p, const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    auto put = [&](auto value) {
        if (inst) at<decltype(value)>(*inst, p) = value;
        return true;
    };
    const auto shown = [&] { return quoted_text(text); };
    long long v = 0;
    switch (p.kind) {
        case ParamKind::Int:
            if (!parse_int(text, v)) return fail(shown() + " is not an integer");
            if (p.int_min < p.int_max) v = std::clamp<long long>(v, p.int_min, p.int_max);
            return put(int32_t(v));
        case ParamKind::Bool:
            if (text == "true")
                v = 1;
            else if (text == "false")
                v = 0;
            else if (!parse_int(text, v))
                return fail(shown() + " is not a boolean (0, 1, true, false)");
            return put(int32_t(v ? 1 : 0));
        case ParamKind::Radio:
        case ParamKind::List: {
            // A radio's index may lie past its list: a plug-in may understand
            // more values than its list offers.
            const bool listed_only = p.kind == ParamKind::List && !p.entries.empty();
            if (const int entry = entry_index(p.entries, text); entry >= 0)
                v = entry;
            else if (!parse_int(text, v) || v < 0 || v > INT32_MAX || (listed_only && v >= (long long)p.entries.size()))
                return fail(shown() + " is neither an entry nor an entry index; " + entries_text(p.entries));
            return put(int32_t(v));
        }
        case ParamKind::Float: {
            char* end = nullptr;
            float f = std::strtof(text.c_str(), &end);
            if (end == text.c_str() || *end != 0 || !std::isfinite(f)) return fail(shown() + " is not a number");
            if (p.float_min < p.float_max) f = std::clamp(f, p.float_min, p.float_max);
            return put(f);
        }
        case ParamKind::Color:
            if (!parse_int(text, v) || v < 0 || v > 0xFFFFFFFFll) return fail(shown() + " is not a colour value");
            return put(uint32_t(v));
        case ParamKind::PushButton:
        case ParamKind::UserData:
            return fail(quoted_text(p.name) + " holds no value");
        default:
            if (inst)
                set_text(*inst, p, text,
                         p.kind == ParamKind::String && p.max_length > 0 ? size_t(p.max_length) : size_t(-1));
            return true;
    }
}

}  // namespace

bool store_param_text(Instance& inst, const ParamDef& p, const std::string& text, std::string* error) {
    if (!store_value(&inst, p, text, error)) return false;
    state().changed(inst.id);  // the change printer lists the instance's container again
    return true;
}

bool set_param_as_editor(Instance& inst, const ParamDef& p, const std::string& text, std::string* error) {
    if (!store_param_text(inst, p, text, error)) return false;
    drop_waiting_sets(inst.id, p.name);
    if (!state().on_stack(inst.id)) call_changed(inst, p.number);
    return true;
}

bool param_value_fits(const ParamDef& p, const std::string& text, std::string* error) {
    return store_value(nullptr, p, text, error);
}

bool set_param_by_command(Instance& inst, const ParamDef& p, const std::string& text, std::string* error) {
    State& s = state();
    // A SET to a parameter that has one waiting is newer than that one: it
    // waits behind it, though its instance may no longer be in a call.
    if (!s.on_stack(inst.id) && !s.sets_waiting.count({inst.id, p.name}))
        return store_and_call_back(inst, p, text, error);
    // Senders on the network reach this: what waits is bounded.
    State::PendingSet set{inst.id, p.name, text};
    const size_t bytes = waiting_bytes(set);
    if (s.pending_set_bytes + bytes > State::kPendingSetBytes) {
        if (error)
            *error = "more than " + std::to_string(State::kPendingSetBytes) +
                     " bytes of values wait for plug-ins being called";
        return false;
    }
    s.pending_set_bytes += bytes;
    ++s.sets_waiting[{inst.id, p.name}];
    s.pending_sets.push_back(std::move(set));
    return true;
}

}  // namespace kestra::host
