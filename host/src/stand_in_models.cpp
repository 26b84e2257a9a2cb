// The test API of the model areas: parameter classes, geometry, shared
// memory, container parts.
#include "animation_state.h"
#include "host_state.h"
#include "image_state.h"
#include "kestra/stand_in.h"
#include "parts_state.h"
#include "shared_memory_state.h"
#include "surface_state.h"
#include "transformation_state.h"

namespace kestra::host {

// Forwards to the free function of the same name; the qualification is needed because an
// unqualified call inside this member would find the member itself.
bool StandIn::add_geometry_class(const std::string& class_name, const std::string& geometry_type,
                                 const std::vector<GeometryParam>& params) {
    return kestra::host::add_geometry_class(class_name, geometry_type, params);
}

// Answers from one of three sources, in order: the class of the geometry's instance, then the
// built-in class of its type, then its own params map. An unknown geometry answers nullopt.
std::optional<std::string> StandIn::geometry_param(Id geometry, const std::string& name) const {
    State& s = state();
    Geometry* g = s.geometry(geometry);
    if (!g) return std::nullopt;
    // Once the geometry has an instance, only that instance's class is asked. A name the class
    // lacks answers nullopt without falling back to the built-in class or to g->params.
    if (Instance* inst = s.instance(g->instance)) {
        const ParamDef* p = inst->cls ? inst->cls->find(name) : nullptr;
        if (!p) return std::nullopt;
        return param_text(*inst, *p);
    }
    const PluginClass* cls = builtin_geometry_class(g->type);
    const ParamDef* p = cls ? cls->find(name) : nullptr;
    if (p) return builtin_geometry_value(*g, *p);
    // Reached only without an instance and when the built-in class of g->type has no such
    // parameter; the stored text is returned as it stands.
    auto it = g->params.find(name);
    if (it == g->params.end()) return std::nullopt;
    return it->second;
}

}  // namespace kestra::host

// ---- shared memory ----

namespace kestra::host {

// The global and distributed maps both come from shm_global_map and differ only in the argument
// passed.
Id StandIn::shared_memory(Id scene) { return shm_scene_map(scene); }
Id StandIn::global_shared_memory() { return shm_global_map(1); }
Id StandIn::distributed_shared_memory() { return shm_global_map(2); }

bool StandIn::write_shared_memory(Id map, const std::string& key, const std::string& text) {
    // Only the map id and key are recorded, not the text.
    state().record("StandIn::write_shared_memory", "%d,%s", int32_t(map), key.c_str());
    return shm_write(map, key, variant_of_string(text), kNone);
}

// Answers the stored value unconverted; shared_memory_text below turns it into text. Both answer
// nullopt for an unknown map or key.
std::optional<std::string> StandIn::shared_memory_variant(Id map, const std::string& key) const {
    ShmMap* m = shm_map(map);
    if (!m) return std::nullopt;
    auto it = m->values.find(key);
    if (it == m->values.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> StandIn::shared_memory_text(Id map, const std::string& key) const {
    auto v = shared_memory_variant(map, key);
    if (!v) return std::nullopt;
    return string_of_variant(*v);
}

void StandIn::deliver_shared_memory_notices() { deliver_shm_notices(); }

// Copies what already sits in shm().delivered and leaves it there. Notices pile up across
// deliveries until clear_shared_memory_notices is called.
std::vector<StandIn::SharedMemoryNotice> StandIn::shared_memory_notices() const {
    std::vector<SharedMemoryNotice> out;
    for (const auto& n : shm().delivered) out.push_back({n.instance, n.map, n.key});
    return out;
}

void StandIn::clear_shared_memory_notices() { shm().delivered.clear(); }

std::vector<StandIn::SharedMemoryNotice> StandIn::shared_memory_registrations() const {
    std::vector<SharedMemoryNotice> out;
    for (const auto& [inst, map, key] : shm().registrations) out.push_back({inst, map, key});
    return out;
}

}  // namespace kestra::host

// ---- container parts, images, pools, animation ----

namespace kestra::host {

namespace {

// Finds the container's parts record, reads the id held in the member named by slot, and looks
// that id up in m. For example, alpha(c) reads containers[c].alpha and finds it in
// surface_state().alphas. Gives null when the container has no parts record or its slot id is not
// in m.
template <class T>
const T* part(const std::map<Id, T>& m, Id container, Id ContainerParts::*slot) {
    auto c = parts().containers.find(container);
    if (c == parts().containers.end()) return nullptr;
    auto it = m.find(c->second.*slot);
    return it == m.end() ? nullptr : &it->second;
}

// The pointer stays valid while the element stays in the map; std::map does not move elements on
// insertion.
template <class T>
const T* record(const std::map<Id, T>& m, Id id) {
    auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

}  // namespace

std::optional<std::array<float, 3>> StandIn::transformation(Id container, int32_t code) const {
    ContainerParts* p = parts_of(container);
    if (!p) return std::nullopt;
    // Picks the part id by class code; any other code gives kNone, which is then looked up like
    // any id.
    Id id = code == kClassPosition   ? p->position
            : code == kClassRotation ? p->rotation
            : code == kClassScaling  ? p->scaling
            : code == kClassCenter   ? p->center
                                     : kNone;
    auto it = transformation_state().transforms.find(id);
    if (it == transformation_state().transforms.end()) return std::nullopt;
    // Copies the first three components of the stored vector.
    return std::array<float, 3>{it->second.v[0], it->second.v[1], it->second.v[2]};
}

std::optional<std::array<float, 3>> StandIn::camera_position(Id camera) const {
    // Qualified so that the free function, not this member, supplies the camera's position part
    // id.
    auto it = transformation_state().transforms.find(kestra::host::camera_position(camera));
    if (it == transformation_state().transforms.end()) return std::nullopt;
    return std::array<float, 3>{it->second.v[0], it->second.v[1], it->second.v[2]};
}

std::array<float, 16> StandIn::world_matrix(Id container) const { return kestra::host::world_matrix(container); }

Id StandIn::add_part(Id container, const std::string& kind) {
    // Matching is exact and case-sensitive: "KEY" gives kClassKey, while "key" or any other text
    // gives 0. make_part is then not called and kNone is returned.
    int32_t code = kind == "ALPHA"      ? kClassAlpha
                   : kind == "KEY"      ? kClassKey
                   : kind == "MATERIAL" ? kClassMaterial
                   : kind == "TEXTURE"  ? kClassTexture
                                        : 0;
    return code ? make_part(container, code) : kNone;
}

const AlphaPart* StandIn::alpha(Id c) const { return part(surface_state().alphas, c, &ContainerParts::alpha); }
const KeyPart* StandIn::key(Id c) const { return part(surface_state().keys, c, &ContainerParts::key); }
const MaterialPart* StandIn::material(Id c) const {
    return part(surface_state().materials, c, &ContainerParts::material);
}
const TexturePart* StandIn::texture(Id c) const { return part(surface_state().textures, c, &ContainerParts::texture); }

Id StandIn::add_image(const std::string& name, int32_t width, int32_t height, int32_t format,
                      std::vector<uint8_t> data) {
    Id id = new_image(name, "IMAGE*" + name);
    // operator[] makes the record if new_image left none, then the size, format and pixel data are
    // set on it.
    ImageRecord& img = image_state().images[id];
    img.width = width;
    img.height = height;
    img.format = format;
    img.data = std::move(data);
    // Registers the image in the image pool by name; a second image of the same name replaces the
    // pool entry, while the earlier record stays in images.
    image_state().pools[kPoolImage][name] = id;
    return id;
}

const ImageRecord* StandIn::image(Id id) const { return record(image_state().images, id); }

Id StandIn::add_pool_material(const std::string& name, const MaterialPart& values) {
    Id id = state().new_id(ObjectKind::Other, kClassMaterial);
    MaterialPart m = values;
    // The given id, container and name override whatever values carried, so the material belongs
    // to no container and is reachable through the material pool by name.
    m.id = id;
    m.container = kNone;
    m.name = name;
    surface_state().materials[id] = m;
    image_state().pools[kPoolMaterial][name] = id;
    return id;
}

Id StandIn::stage(Id scene) { return director_stage(scene); }

Id StandIn::add_director(Id scene, const std::string& name, double start, double end) {
    // A scene without a director stage gets no director; the director's current time starts at its
    // start time.
    if (director_stage(scene) == kNone) return kNone;
    Id id = state().new_id(ObjectKind::Other, kClassDirector, kNone, scene);
    DirectorRecord d;
    d.id = id;
    d.scene = scene;
    d.name = name;
    d.start = d.time = start;
    d.end = end;
    animation_state().directors[id] = d;
    return id;
}

Id StandIn::add_channel(Id director, Id container, const std::string& name, const std::string& animates) {
    auto d = animation_state().directors.find(director);
    // Both the director and the container must exist. The channel takes the director's scene and
    // is appended to the director's channel list, so list order is creation order.
    if (d == animation_state().directors.end() || !state().container(container)) return kNone;
    Id id = state().new_id(ObjectKind::Other, kClassChannel, container, d->second.scene);
    ChannelRecord ch;
    ch.id = id;
    ch.director = director;
    ch.container = container;
    ch.name = name;
    ch.animates = animates;
    animation_state().channels[id] = ch;
    d->second.channels.push_back(id);
    return id;
}

Id StandIn::add_keyframe(Id channel, const std::string& name, int32_t type, double time, std::vector<float> values) {
    auto ch = animation_state().channels.find(channel);
    if (ch == animation_state().channels.end()) return kNone;
    Id id = state().new_id(ObjectKind::Other, kClassKeyframe, ch->second.container);
    KeyframeRecord k;
    k.id = id;
    k.channel = channel;
    k.name = name;
    k.type = type;
    k.time = time;
    // At most four values are kept: {1, 2, 3, 4, 5} keeps 1 to 4. With fewer values, the remaining
    // v entries keep KeyframeRecord's defaults.
    for (size_t i = 0; i < values.size() && i < 4; ++i) k.v[i] = values[i];
    animation_state().keyframes[id] = k;
    // The keyframe's id is made with the channel's container, and the keyframe is appended to that
    // channel's list.
    ch->second.keyframes.push_back(id);
    return id;
}

// Each of these answers null for an id not in its map.
const DirectorRecord* StandIn::director(Id id) const { return record(animation_state().directors, id); }
const ChannelRecord* StandIn::channel(Id id) const { return record(animation_state().channels, id); }
const KeyframeRecord* StandIn::keyframe(Id id) const { return record(animation_state().keyframes, id); }

}  // namespace kestra::host
