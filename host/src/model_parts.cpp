// The parts record of every container: its four transformations (made with
// the container's record) and its alpha, key, material and texture (made on
// request); each goes with its container.
#include "animation_state.h"
#include "host_state.h"
#include "kestra/host_api.h"
#include "parts_state.h"
#include "surface_state.h"
#include "transformation_state.h"

namespace kestra::host {

namespace {

// Maps a part class code to its field in ContainerParts; any other code gives nullptr, which every
// caller checks before use.
Id ContainerParts::*slot_of(int32_t code) {
    switch (code) {
        case kClassPosition:
            return &ContainerParts::position;
        case kClassRotation:
            return &ContainerParts::rotation;
        case kClassScaling:
            return &ContainerParts::scaling;
        case kClassCenter:
            return &ContainerParts::center;
        case kClassAlpha:
            return &ContainerParts::alpha;
        case kClassKey:
            return &ContainerParts::key;
        case kClassMaterial:
            return &ContainerParts::material;
        case kClassTexture:
            return &ContainerParts::texture;
        default:
            return nullptr;
    }
}

// The id is removed from every part table, since callers do not say which kind of part it is, and
// then its object record is dropped.
void erase_object(Id id) {
    transformation_state().transforms.erase(id);
    SurfaceState& ss = surface_state();
    ss.alphas.erase(id);
    ss.keys.erase(id);
    ss.materials.erase(id);
    ss.textures.erase(id);
    state().drop_id(id);
}

// Runs during static initialisation and registers the part lookups and the delete hooks in the
// shared state; parts_of refers to it.
const bool hooks_installed = [] {
    State& s = state();
    for (int32_t code : {kClassPosition, kClassRotation, kClassScaling, kClassCenter, kClassAlpha, kClassKey,
                         kClassMaterial, kClassTexture})
        s.part_lookup[code] = [code](Id container) {
            // Going through parts_of means that asking for any part of a container seen for the
            // first time creates its four transformations.
            ContainerParts* p = parts_of(container);
            return p ? p->*slot_of(code) : kNone;
        };
    s.on_scene_deleted.push_back([](Id scene) {
        for (auto* cams : {&transformation_state().camera_positions, &transformation_state().camera_position_copies})
            for (auto it = cams->begin(); it != cams->end();) {
                Camera* cam = state().camera(it->first);
                // Camera position objects survive only when their camera still exists and belongs
                // to another scene; a camera that is gone counts as being in the deleted scene.
                if (cam && cam->scene != scene) {
                    ++it;
                    continue;
                }
                erase_object(it->second);
                it = cams->erase(it);
            }
    });
    s.on_container_deleted.push_back([](Id container) {
        auto it = parts().containers.find(container);
        if (it == parts().containers.end()) return;
        // The record is copied before erasing, because erasing invalidates the iterator.
        ContainerParts cp = it->second;
        parts().containers.erase(it);
        for (Id id : {cp.position, cp.rotation, cp.scaling, cp.center, cp.alpha, cp.key, cp.material, cp.texture})
            if (id != kNone) erase_object(id);
        // Animation channels of the container are kept but unlinked from it.
        for (auto& [id, ch] : animation_state().channels)
            if (ch.container == container) ch.container = kNone;
    });
    return true;
}();

}  // namespace

PartsState& parts() {
    // Created on first use and never deleted.
    static auto* p = new PartsState();
    return *p;
}

// Gives nullptr for an unknown container. The first call for a container creates its record
// together with its four transformations; later calls return the same record, and alpha, key,
// material and texture stay kNone until make_part.
ContainerParts* parts_of(Id container) {
    (void)hooks_installed;
    if (!state().container(container)) return nullptr;
    auto [it, made] = parts().containers.try_emplace(container);
    if (made) {
        // Every container has its four transformations.
        it->second.position = make_transform(container, kClassPosition);
        it->second.rotation = make_transform(container, kClassRotation);
        it->second.scaling = make_transform(container, kClassScaling);
        it->second.center = make_transform(container, kClassCenter);
    }
    return &it->second;
}

// Asking again returns the existing id. A new part gets an id in the container's scene and a
// record in the matching surface table; for the four transformation codes the slot is already
// filled by parts_of, so the existing id comes back.
Id make_part(Id container, int32_t code) {
    ContainerParts* p = parts_of(container);
    Id ContainerParts::*slot = slot_of(code);
    if (!p || !slot) return kNone;
    if (p->*slot != kNone) return p->*slot;
    Id id = state().new_id(ObjectKind::Other, code, container, state().container(container)->scene);
    SurfaceState& ps = surface_state();
    if (code == kClassAlpha) ps.alphas[id] = AlphaPart{id, container};
    if (code == kClassKey) ps.keys[id] = KeyPart{id, container};
    if (code == kClassMaterial) {
        MaterialPart m;
        m.id = id;
        m.container = container;
        ps.materials[id] = m;
    }
    if (code == kClassTexture) {
        TexturePart t;
        t.id = id;
        t.container = container;
        ps.textures[id] = t;
    }
    p->*slot = id;
    return id;
}

// This also erases a transformation when given its code; a part that is not there leaves nothing
// to do.
void drop_part(Id container, int32_t code) {
    ContainerParts* p = parts_of(container);
    Id ContainerParts::*slot = slot_of(code);
    if (!p || !slot || p->*slot == kNone) return;
    erase_object(p->*slot);
    p->*slot = kNone;
}

// Only the four transformations are ever created here, through parts_of; any other part absent
// gives kNone.
Id part_of(Id container, int32_t code) {
    ContainerParts* p = parts_of(container);
    Id ContainerParts::*slot = slot_of(code);
    return p && slot ? p->*slot : kNone;
}

// The call is recorded under the name the caller passes; with no part it returns 0 and leaves out
// untouched.
int32_t get_container_part(const char* name, Id container, int32_t code, kestra_id* out) {
    state().record(name, "%d", int32_t(container));
    Id id = part_of(container, code);
    if (id == kNone) return 0;
    if (out) *out = id;
    return 1;
}

}  // namespace kestra::host
