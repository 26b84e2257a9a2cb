// Surfaces of a container: alpha and key functions and materials.
#include <string>

#include "host_state.h"
#include "image_state.h"
#include "kestra/host_api.h"
#include "parts_state.h"
#include "surface_state.h"

using namespace kestra::host;

namespace {

// Records the call under the given name with the id, then runs f on the object found in m. Returns
// 0 when the id is absent, in which case getters leave out untouched.
template <class T, class F>
int32_t with(const char* name, std::map<Id, T>& m, Id id, F f) {
    state().record(name, "%d", int32_t(id));
    T* obj = find_in(m, id);
    if (!obj) return 0;
    f(*obj);
    return 1;
}

// Reverses the byte order of a 32-bit word; for example, 0x11223344 becomes 0x44332211, and
// applying it twice restores the word.
uint32_t reversed(uint32_t w) { return (w >> 24) | ((w >> 8) & 0xFF00u) | ((w << 8) & 0xFF0000u) | (w << 24); }

}  // namespace

namespace kestra::host {

// Created on first use and never freed.
SurfaceState& surface_state() {
    static auto* s = new SurfaceState();
    return *s;
}

}  // namespace kestra::host

extern "C" {

// ---- alpha ----

int32_t _api__container_create_alpha(kestra_id c) {
    state().record("_api__container_create_alpha", "%d", int32_t(c));
    // Reports 1 whenever make_part yields an id.
    return make_part(c, kClassAlpha) != kNone ? 1 : 0;
}
int32_t _api__container_delete_alpha(kestra_id c) {
    state().record("_api__container_delete_alpha", "%d", int32_t(c));
    ContainerParts* p = parts_of(c);
    // Fails when the container has no parts record or no alpha, so a second delete returns 0.
    if (!p || p->alpha == kNone) return 0;
    drop_part(c, kClassAlpha);
    return 1;
}
int32_t _api__container_get_alpha(kestra_id c, kestra_id* out) {
    return get_container_part("_api__container_get_alpha", c, kClassAlpha, out);
}
// Copies only the value of the given alpha into the container's own alpha part, creating that part
// if needed. The source stays a separate object, and its active flag is not copied.
int32_t _api__container_set_alpha(kestra_id c, kestra_id alpha) {
    state().record("_api__container_set_alpha", "%d,%d", int32_t(c), int32_t(alpha));
    AlphaPart* src = find_in(surface_state().alphas, alpha);
    if (!src || !state().container(c)) return 0;
    float v = src->value;
    surface_state().alphas[make_part(c, kClassAlpha)].value = v;
    state().changed(c);
    return 1;
}
int32_t _api__container_set_alpha_active(kestra_id c, int32_t active) {
    state().record("_api__container_set_alpha_active", "%d,%d", int32_t(c), active);
    ContainerParts* p = parts_of(c);
    if (!p) return 0;
    // The flag lives on the container's parts record and is mirrored onto the alpha part when one
    // exists, so it is set even before an alpha is made.
    p->alpha_active = active != 0;
    if (AlphaPart* a = find_in(surface_state().alphas, p->alpha)) a->active = active != 0;
    state().changed(c);
    return 1;
}
int32_t _api__container_get_alpha_active(kestra_id c) {
    state().record("_api__container_get_alpha_active", "%d", int32_t(c));
    ContainerParts* p = parts_of(c);
    // Reported as active only when an alpha exists and the flag is set.
    return p && p->alpha != kNone && p->alpha_active ? 1 : 0;
}
int32_t _api__get_alpha(kestra_id a, float* value) {
    return with("_api__get_alpha", surface_state().alphas, a, [&](AlphaPart& p) {
        if (value) *value = p.value;
    });
}
int32_t _api__set_alpha(kestra_id a, float value) {
    state().record("_api__set_alpha", "%d,%g", int32_t(a), double(value));
    AlphaPart* p = find_in(surface_state().alphas, a);
    if (!p) return 0;
    p->value = value;
    // The change is reported on the alpha's own id, not on its container.
    state().changed(a);
    return 1;
}

// ---- key ----

int32_t _api__container_create_key(kestra_id c) {
    state().record("_api__container_create_key", "%d", int32_t(c));
    return make_part(c, kClassKey) != kNone ? 1 : 0;
}
int32_t _api__container_delete_key(kestra_id c) {
    state().record("_api__container_delete_key", "%d", int32_t(c));
    ContainerParts* p = parts_of(c);
    // Fails without a parts record or a key, so a second delete returns 0.
    if (!p || p->key == kNone) return 0;
    drop_part(c, kClassKey);
    return 1;
}
int32_t _api__container_get_key(kestra_id c, kestra_id* out) {
    return get_container_part("_api__container_get_key", c, kClassKey, out);
}
int32_t _api__container_set_key_active(kestra_id c, int32_t active) {
    state().record("_api__container_set_key_active", "%d,%d", int32_t(c), active);
    ContainerParts* p = parts_of(c);
    if (!p) return 0;
    // As with alpha, the flag is stored on the parts record and mirrored onto the key part if
    // present.
    p->key_active = active != 0;
    if (KeyPart* k = find_in(surface_state().keys, p->key)) k->active = active != 0;
    state().changed(c);
    return 1;
}
int32_t _api__container_get_key_active(kestra_id c) {
    state().record("_api__container_get_key_active", "%d", int32_t(c));
    ContainerParts* p = parts_of(c);
    // Reported as active only when a key exists and its flag is set.
    return p && p->key != kNone && p->key_active ? 1 : 0;
}

// Generates a set/get pair for one KeyPart field. The setter records the call, stores the value
// and marks the key changed; the getter goes through with. For example, use_rgb yields
// _api__set_key_use_rgb and _api__get_key_use_rgb.
#define KESTRA_KEY_FIELD(field, type, fmt)                                              \
    int32_t _api__set_key_##field(kestra_id k, type v) {                                \
        state().record("_api__set_key_" #field, "%d," fmt, int32_t(k), v);              \
        KeyPart* p = find_in(surface_state().keys, k);                                  \
        if (!p) return 0;                                                               \
        p->field = v;                                                                   \
        state().changed(k);                                                             \
        return 1;                                                                       \
    }                                                                                   \
    int32_t _api__get_key_##field(kestra_id k, type* out) {                             \
        return with("_api__get_key_" #field, surface_state().keys, k, [&](KeyPart& p) { \
            if (out) *out = p.field;                                                    \
        });                                                                             \
    }
KESTRA_KEY_FIELD(use_rgb, int32_t, "%d")
KESTRA_KEY_FIELD(use_key, int32_t, "%d")
KESTRA_KEY_FIELD(automatic_alpha, int32_t, "%d")
#undef KESTRA_KEY_FIELD

int32_t _api__set_key_alpha(kestra_id k, float v) {
    // Written out apart from the macro because the float must be widened to double for the %g
    // record.
    state().record("_api__set_key_alpha", "%d,%g", int32_t(k), double(v));
    KeyPart* p = find_in(surface_state().keys, k);
    if (!p) return 0;
    p->alpha = v;
    state().changed(k);
    return 1;
}
int32_t _api__get_key_alpha(kestra_id k, float* out) {
    return with("_api__get_key_alpha", surface_state().keys, k, [&](KeyPart& p) {
        if (out) *out = p.alpha;
    });
}

// ---- materials ----

int32_t _api__container_create_material(kestra_id c, const char* name, int32_t flag) {
    state().record("_api__container_create_material", "%d,%s,%d", int32_t(c), name ? name : "(null)", flag);
    // When the name, with a leading "MATERIAL*" removed, is found in the material pool, the part
    // takes every setting of that pooled material. It keeps its own id and container, and the
    // stored name stays as given, prefix included.
    Id id = make_part(c, kClassMaterial);
    if (id == kNone) return 0;
    MaterialPart& m = surface_state().materials[id];
    std::string item = name ? name : "";
    static const std::string kPrefix = "MATERIAL*";
    // For example, "MATERIAL*Steel" looks up "Steel", while a name without the prefix is looked up
    // as is.
    if (item.compare(0, kPrefix.size(), kPrefix) == 0) item = item.substr(kPrefix.size());
    auto& pool = image_state().pools[kPoolMaterial];
    auto it = pool.find(item);
    if (it != pool.end())
        if (MaterialPart* src = find_in(surface_state().materials, it->second)) {
            // The whole material is copied, then id and container are restored, because plain
            // assignment would give the part the source's identity.
            MaterialPart copy = *src;
            copy.id = m.id;
            copy.container = m.container;
            m = copy;
        }
    m.name = name ? name : "";
    state().changed(c);
    // Returns 1 even when the name is not in the pool, leaving the part as make_part made it.
    return 1;
}
int32_t _api__container_delete_material(kestra_id c) {
    state().record("_api__container_delete_material", "%d", int32_t(c));
    ContainerParts* p = parts_of(c);
    // Fails without a parts record or a material, so a second delete returns 0.
    if (!p || p->material == kNone) return 0;
    drop_part(c, kClassMaterial);
    return 1;
}
int32_t _api__container_get_material(kestra_id c, kestra_id* out) {
    return get_container_part("_api__container_get_material", c, kClassMaterial, out);
}
// Copies every setting of another material into the container's own material part, created if
// needed, which keeps its id and container.
int32_t _api__container_set_material(kestra_id c, kestra_id material) {
    state().record("_api__container_set_material", "%d,%d", int32_t(c), int32_t(material));
    MaterialPart* src = find_in(surface_state().materials, material);
    if (!src || !state().container(c)) return 0;
    MaterialPart copy = *src;
    MaterialPart& m = surface_state().materials[make_part(c, kClassMaterial)];
    copy.id = m.id;
    copy.container = m.container;
    m = copy;
    state().changed(c);
    return 1;
}

// Generates get/set for one raw colour word; the setter records the word as eight hex digits.
#define KESTRA_MATERIAL_WORD(field)                                                                    \
    int32_t _api__get_material_##field(kestra_id m, uint32_t* out) {                                   \
        return with("_api__get_material_" #field, surface_state().materials, m, [&](MaterialPart& p) { \
            if (out) *out = p.field;                                                                   \
        });                                                                                            \
    }                                                                                                  \
    int32_t _api__set_material_##field(kestra_id m, uint32_t word) {                                   \
        state().record("_api__set_material_" #field, "%d,0x%08x", int32_t(m), word);                   \
        MaterialPart* p = find_in(surface_state().materials, m);                                       \
        if (!p) return 0;                                                                              \
        p->field = word;                                                                               \
        state().changed(m);                                                                            \
        return 1;                                                                                      \
    }
KESTRA_MATERIAL_WORD(ambient)
KESTRA_MATERIAL_WORD(diffuse)
KESTRA_MATERIAL_WORD(specular)
KESTRA_MATERIAL_WORD(emission)
#undef KESTRA_MATERIAL_WORD

int32_t _api__get_material_color(kestra_id m, uint32_t* out) {
    // The colour is the diffuse word with its bytes reversed. Setting 0x11223344 stores diffuse
    // 0x44332211, and reading the colour back gives 0x11223344 again.
    return with("_api__get_material_color", surface_state().materials, m, [&](MaterialPart& p) {
        if (out) *out = reversed(p.diffuse);
    });
}
int32_t _api__set_material_color(kestra_id m, uint32_t word) {
    state().record("_api__set_material_color", "%d,0x%08x", int32_t(m), word);
    MaterialPart* p = find_in(surface_state().materials, m);
    if (!p) return 0;
    p->diffuse = reversed(word);
    state().changed(m);
    return 1;
}

// Generates get/set for scalar fields. cast converts the argument to the type fmt expects in the
// record, as a float must become double for %g.
#define KESTRA_MATERIAL_VALUE(field, type, fmt, cast)                                                  \
    int32_t _api__get_material_##field(kestra_id m, type* out) {                                       \
        return with("_api__get_material_" #field, surface_state().materials, m, [&](MaterialPart& p) { \
            if (out) *out = p.field;                                                                   \
        });                                                                                            \
    }                                                                                                  \
    int32_t _api__set_material_##field(kestra_id m, type v) {                                          \
        state().record("_api__set_material_" #field, "%d," fmt, int32_t(m), cast(v));                  \
        MaterialPart* p = find_in(surface_state().materials, m);                                       \
        if (!p) return 0;                                                                              \
        p->field = v;                                                                                  \
        state().changed(m);                                                                            \
        return 1;                                                                                      \
    }
KESTRA_MATERIAL_VALUE(alpha, float, "%g", double)
KESTRA_MATERIAL_VALUE(shininess, float, "%g", double)
KESTRA_MATERIAL_VALUE(enlighted, int32_t, "%d", int32_t)
#undef KESTRA_MATERIAL_VALUE

}  // extern "C"
