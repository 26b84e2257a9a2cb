// The container tree: creation, deletion, moves, names, functions, geometry.
#include <algorithm>
#include <cstring>

#include "host_state.h"
#include "kestra/host_api.h"

namespace kestra::host {

namespace {

// Stands in for a null text in the call log only.
const char* safe(const char* s) { return s ? s : "(null)"; }

void delete_tree(Id id, bool unlink);

// The sibling list a container sits in.
std::vector<Id>* siblings_of(Container& c) {
    // A container under another sits in its parent's children, a top-level one in its scene's top
    // list; null when that parent or scene is missing.
    State& s = state();
    if (c.parent != kNone) {
        Container* p = s.container(c.parent);
        return p ? &p->children : nullptr;
    }
    Scene* sc = s.scene(c.scene);
    return sc ? &sc->top : nullptr;
}

int index_in(const std::vector<Id>& list, Id id) {
    auto it = std::find(list.begin(), list.end(), id);
    return it == list.end() ? -1 : int(it - list.begin());
}

// Directions: 1 next sibling, 2 previous sibling, 3 first child, 4 parent. With siblings [4, 7,
// 9], 7 going 1 gives 9 and 9 going 1 gives kNone; a missing container or unknown direction also
// gives kNone.
Id neighbour(Id id, int direction) {
    Container* c = state().container(id);
    if (!c) return kNone;
    switch (direction) {
        case 1:
        case 2: {
            std::vector<Id>* sib = siblings_of(*c);
            if (!sib) return kNone;
            int i = index_in(*sib, id) + (direction == 1 ? 1 : -1);
            return i >= 0 && i < int(sib->size()) ? (*sib)[i] : kNone;
        }
        case 3:
            return c->children.empty() ? kNone : c->children.front();
        case 4:
            return c->parent;
        default:
            return kNone;
    }
}

// Form M: overwrite the id; past an edge -1 and result 0.
int32_t move(const char* name, kestra_id* id, int direction) {
    state().record(name, "%d", id ? (int32_t)*id : -1);
    // A null pointer is refused before anything is written.
    if (!id) return 0;
    *id = neighbour(*id, direction);
    return *id == kNone ? 0 : 1;
}

// Depth-first, each container before its children, children in list order.
void preorder(Id id, std::vector<Id>& out) {
    Container* c = state().container(id);
    if (!c) return;
    out.push_back(id);
    for (Id child : c->children) preorder(child, out);
}

// The first match in that order wins, so of two containers with one name the one earlier in the
// tree is found.
Id find_in_scene(Id scene, const std::string& name) {
    for (Id id : containers_in_order(scene))
        if (state().container(id)->name == name) return id;
    return kNone;
}

}  // namespace

Scene& create_scene(const std::string& name) {
    State& s = state();
    Id id = s.new_id(ObjectKind::Scene, kClassScene);
    auto sc = std::make_unique<Scene>();
    sc->id = id;
    sc->name = name;
    // Each scene gets 16 cameras numbered 1 to 16; k % 5 == 0 holds for k = 0, 5, 10, 15, the
    // diagonal of a 4 by 4 matrix, so every matrix starts as the identity.
    for (int i = 0; i < 16; ++i) {
        Id cid = s.new_id(ObjectKind::Camera, kClassCamera, kNone, id);
        auto cam = std::make_unique<Camera>();
        cam->id = cid;
        cam->scene = id;
        cam->number = i + 1;
        for (int k = 0; k < 16; ++k) cam->view[k] = cam->projection[k] = cam->combined[k] = (k % 5 == 0) ? 1.f : 0.f;
        sc->cameras[i] = cid;
        s.cameras[cid] = std::move(cam);
    }
    Scene& ref = *sc;
    s.scenes[id] = std::move(sc);
    s.structure_changed();
    return ref;
}

void delete_scene(Id id) {
    State& s = state();
    Scene* sc = s.scene(id);
    if (!sc) return;
    // Functions go first, then the top containers; the top list is swapped out so delete_tree need
    // not unlink each from it. Hooks run while the scene and its cameras still exist.
    for (Id f : std::vector<Id>(sc->functions)) delete_instance(f);
    std::vector<Id> top;
    top.swap(sc->top);
    for (Id c : top) delete_tree(c, false);
    for (auto& hook : s.on_scene_deleted) hook(id);
    for (Id cam : sc->cameras) {
        s.cameras.erase(cam);
        s.drop_id(cam);
    }
    s.scenes.erase(id);
    s.drop_id(id);
    s.structure_changed();
    // Layers that named this scene are removed so GET_OBJECT cannot resolve them to a dropped id.
    for (auto it = s.layers.begin(); it != s.layers.end();) it = it->second == id ? s.layers.erase(it) : std::next(it);
}

Container& create_container(Id scene, Id parent, const std::string& name) {
    State& s = state();
    Id id = s.new_id(ObjectKind::Container, kClassContainer, kNone, scene);
    auto c = std::make_unique<Container>();
    c->id = id;
    c->scene = scene;
    c->parent = parent;
    c->name = name;
    Container& ref = *c;
    s.containers[id] = std::move(c);
    // A parent that is no container makes this a top-level container of the scene.
    if (Container* p = s.container(parent))
        p->children.push_back(id);
    else if (Scene* sc = s.scene(scene))
        sc->top.push_back(id);
    s.structure_changed();
    return ref;
}

namespace {

// Deletes a container and everything under it. Only the container the caller
// named leaves its parent's list: the lists of the containers deleted with it
// go whole, so deleting a tree costs no search per container.
void delete_tree(Id id, bool unlink) {
    State& s = state();
    Container* c = s.container(id);
    if (!c) return;
    for (Id child : std::vector<Id>(c->children)) delete_tree(child, false);
    for (Id f : std::vector<Id>(c->functions)) delete_instance(f);
    delete_geometry(id);
    for (auto& hook : s.on_container_deleted) hook(id);
    // Looked up again because the hooks may have changed the container table.
    c = s.container(id);
    if (std::vector<Id>* sib = unlink ? siblings_of(*c) : nullptr) {
        // Containers go oldest first or newest first: look at both ends first.
        if (!sib->empty() && sib->front() == id) {
            sib->erase(sib->begin());
        } else {
            // For siblings [3, 8, 12], deleting 3 hits the front check and 12 is found on the
            // first reverse step; std::next(it).base() is the forward iterator at that same
            // element.
            auto it = std::find(sib->rbegin(), sib->rend(), id);
            if (it != sib->rend()) sib->erase(std::next(it).base());
        }
    }
    s.containers.erase(id);
    s.drop_id(id);
    s.structure_changed();
}

}  // namespace

void delete_container(Id id) { delete_tree(id, true); }

// Swapping the list out first lets each child go without unlinking, and leaves the container with
// no children.
void delete_children(Id id) {
    Container* c = state().container(id);
    if (!c) return;
    std::vector<Id> children;
    children.swap(c->children);
    for (Id child : children) delete_tree(child, false);
}

std::vector<Id> containers_in_order(Id scene) {
    std::vector<Id> out;
    if (Scene* sc = state().scene(scene))
        for (Id top : sc->top) preorder(top, out);
    return out;
}

// Builds the path from the container upward, so "Score" under "Board" gives "Board/Score"; an
// unknown id gives an empty path.
std::string container_path(Id id) {
    std::string path;
    for (Container* c = state().container(id); c; c = state().container(c->parent))
        path = path.empty() ? c->name : c->name + "/" + path;
    return path;
}

Id find_container_by_name(const std::string& name, Id preferred_scene) {
    // The preferred scene is searched first, then every other scene in the order of the scenes
    // map.
    if (preferred_scene != kNone) {
        Id id = find_in_scene(preferred_scene, name);
        if (id != kNone) return id;
    }
    for (auto& [sid, sc] : state().scenes) {
        if (sid == preferred_scene) continue;
        Id id = find_in_scene(sid, name);
        if (id != kNone) return id;
    }
    return kNone;
}

Id create_geometry(Id container, const std::string& type) {
    State& s = state();
    // Any earlier geometry of the container is removed first, so a container holds one geometry at
    // a time.
    delete_geometry(container);
    Container* c = s.container(container);
    Id id = s.new_id(ObjectKind::Geometry, kClassGeometry, container, c->scene);
    auto g = std::make_unique<Geometry>();
    g->id = id;
    g->container = container;
    g->type = type;
    s.geometries[id] = std::move(g);
    c->geometry = id;
    s.structure_changed();
    // A geometry of a plug-in's name is an instance of that plug-in.
    const PluginClass* cls = s.find_class(type);
    // The instance is linked to the geometry after create_instance returns, through a fresh lookup
    // rather than the pointer taken earlier.
    if (cls && cls->type == KESTRA_PLUGIN_TYPE_GEOMETRY) {
        s.geometry(id)->instance = kNone;
        Id inst = create_instance(type, container, c->scene, id);
        if (Geometry* g = s.geometry(id)) g->instance = inst;
        s.structure_changed();
    }
    return id;
}

void delete_geometry(Id container) {
    State& s = state();
    Container* c = s.container(container);
    if (!c || c->geometry == kNone) return;
    Id gid = c->geometry;
    c->geometry = kNone;
    Geometry* shared = s.geometry(gid);
    // A geometry shared from another container stays with that container.
    if (shared && shared->container != container) {
        // A sharer only leaves the owner's sharer list and is marked changed; the geometry itself
        // stays.
        auto& list = shared->sharers;
        list.erase(std::remove(list.begin(), list.end(), container), list.end());
        s.structure_changed();
        s.changed(container);
        return;
    }
    // Containers that shared this geometry lose it with its owner.
    if (shared)
        for (Id other : shared->sharers)
            if (Container* o = s.container(other); o && o->geometry == gid) o->geometry = kNone;
    // Sharers that still showed it have been cleared above; any plug-in instance behind the
    // geometry goes with it.
    if (Geometry* g = s.geometry(gid))
        if (g->instance != kNone) delete_instance(g->instance);
    s.geometries.erase(gid);
    s.drop_id(gid);
    s.structure_changed();
}

}  // namespace kestra::host

using namespace kestra::host;

extern "C" {

// Each call overwrites the id in place; the _2 variants move the same way as their plain forms.
int32_t _api__container_next(kestra_id* id) { return move("_api__container_next", id, 1); }
int32_t _api__container_prev(kestra_id* id) { return move("_api__container_prev", id, 2); }
int32_t _api__container_level_down(kestra_id* id) { return move("_api__container_level_down", id, 3); }
int32_t _api__container_level_up(kestra_id* id) { return move("_api__container_level_up", id, 4); }
int32_t _api__container_level_down_2(kestra_id* id) { return move("_api__container_level_down_2", id, 3); }
int32_t _api__container_level_up_2(kestra_id* id) { return move("_api__container_level_up_2", id, 4); }

int32_t _api__container_has_neighbour(kestra_id id, int32_t direction) {
    state().record("_api__container_has_neighbour", "%d,%d", (int32_t)id, direction);
    return neighbour(id, direction) != kNone ? 1 : 0;
}

const char* _api__container_get_name(kestra_id id) {
    state().record("_api__container_get_name", "%d", (int32_t)id);
    Container* c = state().container(id);
    // The returned text belongs to the container and lasts until it is renamed or deleted; an
    // unknown id gives an empty text.
    return c ? c->name.c_str() : "";
}

int32_t _api__container_set_name(kestra_id id, const char* name) {
    state().record("_api__container_set_name", "%d,%s", (int32_t)id, safe(name));
    Container* c = state().container(id);
    if (!c || !name) return 0;
    c->name = name;
    // Only tree_changed is set; no container is added or removed.
    state().tree_changed = true;  // the paths below it change
    return 1;
}

int32_t _api__container_set_active(kestra_id id, int32_t active) {
    state().record("_api__container_set_active", "%d,%d", (int32_t)id, active);
    Container* c = state().container(id);
    if (!c) return 0;
    // Any nonzero value counts as active.
    c->active = active != 0;
    state().changed(id);
    return 1;
}

int32_t _api__container_get_active(kestra_id id) {
    state().record("_api__container_get_active", "%d", (int32_t)id);
    Container* c = state().container(id);
    return c && c->active ? 1 : 0;
}

int32_t _api__container_set_geometry_active(kestra_id id, int32_t active) {
    state().record("_api__container_set_geometry_active", "%d,%d", (int32_t)id, active);
    Container* c = state().container(id);
    if (!c) return 0;
    c->geometry_active = active != 0;
    return 1;
}

int32_t _api__container_get_geometry_active(kestra_id id) {
    state().record("_api__container_get_geometry_active", "%d", (int32_t)id);
    Container* c = state().container(id);
    return c && c->geometry_active ? 1 : 0;
}

kestra_id _api__container_find_sub_container_by_name(kestra_id id, const char* name) {
    state().record("_api__container_find_sub_container_by_name", "%d,%s", (int32_t)id, safe(name));
    Container* c = state().container(id);
    if (!c || !name) return kNone;
    std::vector<Id> order;
    // Searches the whole subtree depth-first, not only direct children, and never matches the
    // container itself.
    for (Id child : c->children) preorder(child, order);
    for (Id sub : order)
        if (state().container(sub)->name == name) return sub;
    return kNone;
}

kestra_id _api__container_get_sub_container_by_index(kestra_id id, int32_t index) {
    state().record("_api__container_get_sub_container_by_index", "%d,%d", (int32_t)id, index);
    Container* c = state().container(id);
    // Only direct children are indexed, from 0.
    if (!c || index < 0 || index >= int32_t(c->children.size())) return kNone;
    return c->children[index];
}

int32_t _api__container_get_local_index(kestra_id id) {
    state().record("_api__container_get_local_index", "%d", (int32_t)id);
    Container* c = state().container(id);
    if (!c) return -1;
    std::vector<Id>* sib = siblings_of(*c);
    // Gives -1 for an unknown container or one whose parent or scene is missing.
    return sib ? index_in(*sib, id) : -1;
}

int32_t _api__container_get_function(kestra_id id, kestra_id* out, const char* plugin) {
    state().record("_api__container_get_function", "%d,%s", (int32_t)id, safe(plugin));
    Container* c = state().container(id);
    if (!c || !plugin) return 0;
    // The first function whose plug-in name matches is answered; on a miss out is set to kNone.
    for (Id f : c->functions)
        if (state().instance(f)->plugin == plugin) {
            if (out) *out = f;
            return 1;
        }
    if (out) *out = kNone;
    return 0;
}

int32_t _api__container_get_function_plugins(kestra_id id, kestra_id* ids, int32_t capacity) {
    state().record("_api__container_get_function_plugins", "%d,%d", (int32_t)id, capacity);
    Container* c = state().container(id);
    if (!c || !ids || capacity <= 0) return 0;
    // Never past the capacity: ids first, then -1 when there is room.
    int32_t n = 0;
    for (Id f : c->functions) {
        if (n >= capacity) return 1;
        ids[n++] = f;
    }
    // With capacity 3 and two functions, ids gets both and kNone after them; with capacity 2 it
    // gets both and no end mark; the result is 1 either way.
    if (n < capacity) ids[n] = kNone;
    return 1;
}

kestra_id _api__container_create_function(kestra_id id, const char* path) {
    state().record("_api__container_create_function", "%d,%s", (int32_t)id, safe(path));
    Container* c = state().container(id);
    if (!c || !path) return kNone;
    // The path must reduce to a plug-in name under the "BUILT_IN*FUNCTION*" prefix; a plug-in
    // already present is answered with its existing instance instead of a second one.
    std::string name = plugin_name_from_path(path, "BUILT_IN*FUNCTION*");
    if (name.empty()) return kNone;
    kestra_id existing;
    if (_api__container_get_function(id, &existing, name.c_str())) return existing;
    return create_instance(name, id, c->scene);
}

int32_t _api__container_delete_function(kestra_id id, const char* plugin) {
    state().record("_api__container_delete_function", "%d,%s", (int32_t)id, safe(plugin));
    kestra_id f;
    // Deletes only the first function of that plug-in, found the way _api__container_get_function
    // finds it.
    if (!_api__container_get_function(id, &f, plugin)) return 0;
    delete_instance(f);
    return 1;
}

int32_t _api__container_get_geometry(kestra_id id, kestra_id* out) {
    state().record("_api__container_get_geometry", "%d", (int32_t)id);
    Container* c = state().container(id);
    if (!c || c->geometry == kNone) return 0;
    if (out) *out = c->geometry;
    return 1;
}

kestra_id _api__container_create_geometry(kestra_id id, const char* type) {
    state().record("_api__container_create_geometry", "%d,%s", (int32_t)id, safe(type));
    if (!state().container(id) || !type) return kNone;
    std::string name = plugin_name_from_path(type, "BUILT_IN*GEOM*");
    if (name.empty()) return kNone;
    // create_geometry replaces any earlier geometry of the container.
    return create_geometry(id, name);
}

int32_t _api__container_delete_geometry(kestra_id id) {
    state().record("_api__container_delete_geometry", "%d", (int32_t)id);
    Container* c = state().container(id);
    // Returns 0 when there is nothing to delete; a shared geometry is only released by this
    // container.
    if (!c || c->geometry == kNone) return 0;
    delete_geometry(id);
    return 1;
}

int32_t _api__container_delete(kestra_id id) {
    state().record("_api__container_delete", "%d", (int32_t)id);
    // Deletes the container with its whole subtree and unlinks it from its siblings.
    if (!state().container(id)) return 0;
    delete_container(id);
    return 1;
}

int32_t _api__container_delete_under(kestra_id id) {
    state().record("_api__container_delete_under", "%d", (int32_t)id);
    Container* c = state().container(id);
    if (!c) return 0;
    // The container stays; only its subtree goes.
    delete_children(id);
    return 1;
}

}  // extern "C"
