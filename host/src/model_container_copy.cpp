// Container copies, geometry shared between containers, and the director of a
// container.
#include <vector>

#include "animation_state.h"
#include "host_state.h"
#include "kestra/host_api.h"
#include "kestra/stand_in.h"

namespace kestra::host {
namespace {

// Walks up from the container through its parents, the container itself included, so
// _api__container_copy refuses a target that is the source or lies below it.
bool inside(Id container, Id ancestor) {
    for (Container* c = state().container(container); c != nullptr; c = state().container(c->parent))
        if (c->id == ancestor) return true;
    return false;
}

void copy_functions(const Container& from, Id to) {
    State& s = state();
    // Loops over a copy of the id list and looks src up again after create_instance, so no pointer
    // taken before the instance table changes is used; every parameter is copied as text.
    for (Id f : std::vector<Id>(from.functions)) {
        const Instance* src = s.instance(f);
        if (src == nullptr || src->deleted) continue;
        Id copy = create_instance(src->plugin, to, s.container(to)->scene);
        Instance* dst = s.instance(copy);
        src = s.instance(f);
        if (dst == nullptr || src == nullptr || src->cls == nullptr) continue;
        for (const ParamDef& p : src->cls->params) store_param_text(*dst, p, param_text(*src, p), nullptr);
    }
}

void copy_channels(Id from, Id to) {
    // Channels are collected before any is added, since add_channel writes into the table being
    // walked; pause_length is set on each new keyframe afterwards because add_keyframe takes no
    // such argument.
    std::vector<ChannelRecord> channels;
    for (const auto& [id, ch] : animation_state().channels)
        if (ch.container == from) channels.push_back(ch);
    for (const ChannelRecord& ch : channels) {
        Id copy = StandIn::get().add_channel(ch.director, to, ch.name, ch.animates);
        for (Id k : ch.keyframes) {
            auto kf = animation_state().keyframes.find(k);
            if (kf == animation_state().keyframes.end()) continue;
            const KeyframeRecord r = kf->second;
            Id nk = StandIn::get().add_keyframe(copy, r.name, r.type, r.time, {r.v[0], r.v[1], r.v[2], r.v[3]});
            animation_state().keyframes[nk].pause_length = r.pause_length;
        }
    }
}

Id copy_tree(Id source, Id parent) {
    State& s = state();
    // Works from a copy of the source container, so its children are those from before the copy
    // was added; a shared geometry is copied into a new geometry of the copy's own.
    const Container src = *s.container(source);
    Container& made = create_container(s.container(parent)->scene, parent, src.name);
    const Id id = made.id;
    made.active = src.active;
    made.geometry_active = src.geometry_active;
    if (const Geometry* g = s.geometry(src.geometry)) {
        const std::map<std::string, std::string> params = g->params;
        Id ng = create_geometry(id, g->type);
        if (Geometry* copy = s.geometry(ng))
            for (const auto& [name, value] : params) set_geometry_value(*copy, name, value);
    }
    copy_functions(src, id);
    copy_channels(source, id);
    for (Id child : src.children)
        if (s.container(child)) copy_tree(child, id);
    return id;
}

}  // namespace
}  // namespace kestra::host

using namespace kestra::host;

extern "C" {

int32_t _api__container_copy(kestra_id source, kestra_id target, int32_t mode) {
    state().record("_api__container_copy", "%d,%d,%d", int32_t(source), int32_t(target), mode);
    // Only mode 3 is carried out; the copy goes under target as its last child.
    if (mode != 3 || !state().container(source) || !state().container(target) || inside(target, source)) return 0;
    copy_tree(source, target);
    return 1;
}

int32_t _api__container_set_geometry(kestra_id container, kestra_id geometry) {
    state().record("_api__container_set_geometry", "%d,%d", int32_t(container), int32_t(geometry));
    Container* c = state().container(container);
    if (!c || !state().geometry(geometry)) return 0;
    // Asking for the geometry it already shows changes nothing; otherwise the container's own
    // geometry is deleted, or its share of another dropped, before it joins the sharers of the new
    // one unless it owns it.
    if (c->geometry == geometry) return 1;
    delete_geometry(container);
    state().container(container)->geometry = geometry;
    if (Geometry* g = state().geometry(geometry); g->container != container) g->sharers.push_back(container);
    state().structure_changed();
    state().changed(container);  // it shows another geometry now
    return 1;
}

int32_t _api__container_get_director(kestra_id container, kestra_id* out) {
    // Returns 0 and leaves out untouched when no director is found.
    kestra_id d = _api__get_director_for_container(container);
    if (d == kNone) return 0;
    if (out) *out = d;
    return 1;
}

}  // extern "C"
