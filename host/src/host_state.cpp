/*
 * Implements the process-wide State: a singleton that is never freed, an id table holding each
 * object's kind, class code, container and scene, and lookups from ids into the typed object maps.
 * It also answers queries on the calling-context stack and keeps the call log and the console.
 * new_id and drop_id set tree_changed so the scene printer looks at everything. changed() instead
 * narrows the printer's work to particular containers. record and print are the logging paths the
 * C entry points and the models go through.
 */
#include "host_state.h"

#include <cstdio>
#include <iostream>

namespace kestra::host {

State& State::get() {
    // Never destroyed: modules may still call the host while the process exits.
    static State* s = new State();
    return *s;
}

State::State() = default;

// Only objects_ is written here; callers fill the typed maps (scenes, containers and the rest)
// themselves.
Id State::new_id(ObjectKind kind, int32_t class_code, Id container, Id scene) {
    // Ids start at 1 and are never reused; -1 (all bits) is never issued.
    Id id = next_id_++;
    objects_[id] = ObjectRecord{kind, class_code, container, scene};
    tree_changed = true;
    return id;
}

// Removes the id from objects_ and changed_containers but not from the typed maps. Erasing an id
// that is not there does nothing.
void State::drop_id(Id id) {
    objects_.erase(id);
    changed_containers.erase(id);
    tree_changed = true;
}

// An unknown id is ignored, a container notes itself, and an object with no container is not
// noted. Otherwise the object's container is noted, plus every sharer of the geometry it shows.
// Example: a geometry in container 5 that containers 7 and 9 share adds {5, 7, 9}. instance()
// hides deleted instances, so a deleted instance adds only its own container.
void State::changed(Id object) {
    auto it = objects_.find(object);
    if (it == objects_.end()) return;
    if (it->second.kind == ObjectKind::Container) {
        changed_containers.insert(object);
        return;
    }
    if (it->second.container == kNone) return;
    changed_containers.insert(it->second.container);
    // A geometry, and its plug-in's instance, show on every container that shares it.
    Id shown = it->second.kind == ObjectKind::Geometry ? object : kNone;
    if (const Instance* inst = shown == kNone ? instance(object) : nullptr) shown = inst->geometry;
    if (const Geometry* g = geometry(shown)) changed_containers.insert(g->sharers.begin(), g->sharers.end());
}

const ObjectRecord* State::object(Id id) const {
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : &it->second;
}

// Returns a raw pointer; the map's unique_ptr keeps ownership, so the pointer lasts only while the
// entry stays in the map.
template <class T>
static T* find_in(std::map<Id, std::unique_ptr<T>>& m, Id id) {
    auto it = m.find(id);
    return it == m.end() ? nullptr : it->second.get();
}

Scene* State::scene(Id id) { return find_in(scenes, id); }
Container* State::container(Id id) { return find_in(containers, id); }
Geometry* State::geometry(Id id) { return find_in(geometries, id); }
Camera* State::camera(Id id) { return find_in(cameras, id); }
// Deleted instances stay in the map but are hidden from this lookup.
Instance* State::instance(Id id) {
    Instance* inst = find_in(instances, id);
    return inst && !inst->deleted ? inst : nullptr;
}

// Searches modules in load order; when two modules register the same class name, the first one
// wins.
const PluginClass* State::find_class(const std::string& name) const {
    for (const auto& m : modules)
        if (m->cls.name == name) return &m->cls;
    return nullptr;
}

// With an empty stack, that is outside any plug-in call, the result is a default frame whose ids
// are all kNone.
ContextFrame State::current() const { return context.empty() ? ContextFrame{} : context.back(); }

bool State::on_stack(Id instance) const {
    for (const auto& f : context)
        if (f.instance == instance) return true;
    return false;
}

// The formatted arguments go through a 512-byte buffer, so vsnprintf cuts them to 511 characters.
// With no format, args stays empty.
void State::record(const char* name, const char* fmt, ...) {
    if (!record_calls) return;
    CallRecord r;
    r.name = name;
    if (fmt) {
        char buf[512];
        va_list ap;
        va_start(ap, fmt);
        std::vsnprintf(buf, sizeof buf, fmt, ap);
        va_end(ap);
        r.args = buf;
    }
    call_log.push_back(std::move(r));
}

// The lock makes appends to console and writes to stdout happen one at a time. The text is always
// kept, and echoed only when echo_console is set.
void State::print(std::string text) {
    std::lock_guard<std::mutex> lock(console_mutex);
    if (echo_console) std::cout << text << std::flush;
    console.push_back(std::move(text));
}

}  // namespace kestra::host
