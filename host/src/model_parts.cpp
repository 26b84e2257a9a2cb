// Parts of a container: transformations with world matrices, alpha and key
// functions, materials and textures.
#include <cmath>
#include <cstring>

#include "host_state.h"
#include "kestra/host_api.h"
#include "parts_state.h"

namespace kestra::host {

namespace {

using Mat = std::array<float, 16>;  // column-major: m[column * 4 + row]

Mat identity() {
    Mat m{};
    m[0] = m[5] = m[10] = m[15] = 1;
    return m;
}

Mat mul(const Mat& a, const Mat& b) {
    Mat r{};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[c * 4 + k];
            r[c * 4 + row] = sum;
        }
    return r;
}

Mat translate(float x, float y, float z) {
    Mat m = identity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

Mat scale(float x, float y, float z) {
    Mat m = identity();
    m[0] = x;
    m[5] = y;
    m[10] = z;
    return m;
}

// About one axis (0 x, 1 y, 2 z), degrees.
Mat rotate(int axis, float degrees) {
    double r = double(degrees) * M_PI / 180.0;
    float c = float(std::cos(r)), s = float(std::sin(r));
    Mat m = identity();
    int i = (axis + 1) % 3, j = (axis + 2) % 3;
    m[i * 4 + i] = c;
    m[j * 4 + j] = c;
    m[i * 4 + j] = s;
    m[j * 4 + i] = -s;
    return m;
}

// General inverse by cofactors; false when singular.
bool invert(const Mat& m, Mat& out) {
    double inv[16];
    const float* a = m.data();
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    if (det == 0) return false;
    for (int i = 0; i < 16; ++i) out[i] = float(inv[i] / det);
    return true;
}

kestra_vertex transform_point(const Mat& m, const kestra_vertex& v) {
    float w = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15];
    if (w == 0) w = 1;
    return {(m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12]) / w, (m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13]) / w,
            (m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14]) / w};
}

const float* tv(Id container, Id ContainerParts::*which) {
    ContainerParts* p = parts_of(container);
    return p ? parts().transforms[p->*which].v : nullptr;
}

Mat local_matrix(Id container) {
    const float* pos = tv(container, &ContainerParts::position);
    const float* rot = tv(container, &ContainerParts::rotation);
    const float* sc = tv(container, &ContainerParts::scaling);
    const float* ce = tv(container, &ContainerParts::center);
    if (!pos) return identity();
    Mat m = translate(pos[0], pos[1], pos[2]);
    m = mul(m, rotate(2, rot[2]));
    m = mul(m, rotate(1, rot[1]));
    m = mul(m, rotate(0, rot[0]));
    m = mul(m, scale(sc[0], sc[1], sc[2]));
    return mul(m, translate(-ce[0], -ce[1], -ce[2]));
}

Id make_transform(Id container, int32_t code) {
    Id id = state().new_id(ObjectKind::Other, code, container, state().container(container)->scene);
    TransformPart t;
    t.id = id;
    t.container = container;
    t.code = code;
    if (code == kClassScaling) t.v[0] = t.v[1] = t.v[2] = 1;
    parts().transforms[id] = t;
    return id;
}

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

void erase_object(Id id) {
    PartsState& ps = parts();
    ps.transforms.erase(id);
    ps.alphas.erase(id);
    ps.keys.erase(id);
    ps.materials.erase(id);
    ps.textures.erase(id);
    state().drop_id(id);
}

const bool hooks_installed = [] {
    State& s = state();
    for (int32_t code : {kClassPosition, kClassRotation, kClassScaling, kClassCenter, kClassAlpha, kClassKey,
                         kClassMaterial, kClassTexture})
        s.part_lookup[code] = [code](Id container) {
            ContainerParts* p = parts_of(container);
            return p ? p->*slot_of(code) : kNone;
        };
    s.on_scene_deleted.push_back([](Id scene) {
        for (auto* cams : {&parts().camera_positions, &parts().camera_position_copies})
            for (auto it = cams->begin(); it != cams->end();) {
                Camera* cam = state().camera(it->first);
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
        ContainerParts cp = it->second;
        parts().containers.erase(it);
        for (Id id : {cp.position, cp.rotation, cp.scaling, cp.center, cp.alpha, cp.key, cp.material, cp.texture})
            if (id != kNone) erase_object(id);
        for (auto& [id, ch] : parts().channels)
            if (ch.container == container) ch.container = kNone;
    });
    return true;
}();

}  // namespace

PartsState& parts() {
    static auto* p = new PartsState();
    return *p;
}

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

Id make_part(Id container, int32_t code) {
    ContainerParts* p = parts_of(container);
    Id ContainerParts::*slot = slot_of(code);
    if (!p || !slot) return kNone;
    if (p->*slot != kNone) return p->*slot;
    Id id = state().new_id(ObjectKind::Other, code, container, state().container(container)->scene);
    PartsState& ps = parts();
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

void drop_part(Id container, int32_t code) {
    ContainerParts* p = parts_of(container);
    Id ContainerParts::*slot = slot_of(code);
    if (!p || !slot || p->*slot == kNone) return;
    erase_object(p->*slot);
    p->*slot = kNone;
}

Id camera_position(Id camera) {
    Camera* cam = state().camera(camera);
    if (!cam) return kNone;
    auto it = parts().camera_positions.find(camera);
    if (it != parts().camera_positions.end()) return it->second;
    Id id = state().new_id(ObjectKind::Other, kClassPosition, kNone, cam->scene);
    TransformPart t;
    t.id = id;
    t.code = kClassPosition;
    parts().transforms[id] = t;
    return parts().camera_positions[camera] = id;
}

std::array<float, 16> world_matrix(Id container) {
    std::vector<Id> chain;
    for (Container* c = state().container(container); c; c = state().container(c->parent)) chain.push_back(c->id);
    Mat m = identity();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) m = mul(m, local_matrix(*it));
    return m;
}

}  // namespace kestra::host

using namespace kestra::host;

namespace {

template <class T>
T* find(std::map<Id, T>& m, Id id) {
    auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

TransformPart* transform(Id id, int32_t code) {
    TransformPart* t = find(parts().transforms, id);
    return t && t->code == code ? t : nullptr;
}

int32_t get3(const char* name, Id id, int32_t code, float* x, float* y, float* z) {
    state().record(name, "%d", int32_t(id));
    TransformPart* t = transform(id, code);
    if (!t) return 0;
    if (x) *x = t->v[0];
    if (y) *y = t->v[1];
    if (z) *z = t->v[2];
    return 1;
}

int32_t set3(const char* name, Id id, int32_t code, float x, float y, float z) {
    state().record(name, "%d,%g,%g,%g", int32_t(id), double(x), double(y), double(z));
    TransformPart* t = transform(id, code);
    if (!t) return 0;
    t->v[0] = x;
    t->v[1] = y;
    t->v[2] = z;
    return 1;
}

int32_t container_part(const char* name, Id container, int32_t code, kestra_id* out) {
    state().record(name, "%d", int32_t(container));
    ContainerParts* p = parts_of(container);
    Id id = p ? p->*slot_of(code) : kNone;
    if (id == kNone) return 0;
    if (out) *out = id;
    return 1;
}

int32_t copy_transform(const char* name, Id container, Id from, int32_t code) {
    state().record(name, "%d,%d", int32_t(container), int32_t(from));
    ContainerParts* p = parts_of(container);
    TransformPart* src = transform(from, code);
    if (!p || !src) return 0;
    std::memcpy(parts().transforms[p->*slot_of(code)].v, src->v, sizeof src->v);
    return 1;
}

template <class T, class F>
int32_t with(const char* name, std::map<Id, T>& m, Id id, F f) {
    state().record(name, "%d", int32_t(id));
    T* obj = find(m, id);
    if (!obj) return 0;
    f(*obj);
    return 1;
}

uint32_t reversed(uint32_t w) { return (w >> 24) | ((w >> 8) & 0xFF00u) | ((w << 8) & 0xFF0000u) | (w << 24); }

}  // namespace

extern "C" {

// ---- transformations ----

int32_t _api__get_position(kestra_id t, float* x, float* y, float* z) {
    return get3("_api__get_position", t, kClassPosition, x, y, z);
}
int32_t _api__set_position(kestra_id t, float x, float y, float z) {
    return set3("_api__set_position", t, kClassPosition, x, y, z);
}
int32_t _api__get_rotation(kestra_id t, float* x, float* y, float* z) {
    return get3("_api__get_rotation", t, kClassRotation, x, y, z);
}
int32_t _api__set_rotation(kestra_id t, float x, float y, float z) {
    return set3("_api__set_rotation", t, kClassRotation, x, y, z);
}
int32_t _api__get_scaling(kestra_id t, float* x, float* y, float* z) {
    return get3("_api__get_scaling", t, kClassScaling, x, y, z);
}
int32_t _api__set_scaling(kestra_id t, float x, float y, float z) {
    return set3("_api__set_scaling", t, kClassScaling, x, y, z);
}
int32_t _api__get_center(kestra_id t, float* x, float* y, float* z) {
    return get3("_api__get_center", t, kClassCenter, x, y, z);
}
int32_t _api__set_center(kestra_id t, float x, float y, float z) {
    return set3("_api__set_center", t, kClassCenter, x, y, z);
}

kestra_id _api_get_position_of_container(kestra_id container) {
    state().record("_api_get_position_of_container", "%d", int32_t(container));
    ContainerParts* p = parts_of(container);
    return p ? p->position : kNone;
}

int32_t _api__container_get_position(kestra_id c, kestra_id* out) {
    return container_part("_api__container_get_position", c, kClassPosition, out);
}
int32_t _api__container_get_rotation(kestra_id c, kestra_id* out) {
    return container_part("_api__container_get_rotation", c, kClassRotation, out);
}
int32_t _api__container_get_scaling(kestra_id c, kestra_id* out) {
    return container_part("_api__container_get_scaling", c, kClassScaling, out);
}
int32_t _api__container_get_center(kestra_id c, kestra_id* out) {
    return container_part("_api__container_get_center", c, kClassCenter, out);
}
int32_t _api__container_set_position(kestra_id c, kestra_id t) {
    return copy_transform("_api__container_set_position", c, t, kClassPosition);
}
int32_t _api__container_set_rotation(kestra_id c, kestra_id t) {
    return copy_transform("_api__container_set_rotation", c, t, kClassRotation);
}
int32_t _api__container_set_scaling(kestra_id c, kestra_id t) {
    return copy_transform("_api__container_set_scaling", c, t, kClassScaling);
}
int32_t _api__container_set_center(kestra_id c, kestra_id t) {
    return copy_transform("_api__container_set_center", c, t, kClassCenter);
}

int32_t _api__container_get_transformation_matrix(kestra_id c, float* m16) {
    state().record("_api__container_get_transformation_matrix", "%d", int32_t(c));
    if (!state().container(c) || !m16) return 0;
    Mat m = world_matrix(c);
    std::memcpy(m16, m.data(), sizeof m);
    return 1;
}

int32_t _api__container_get_inverse_matrix(kestra_id c, float* m16) {
    state().record("_api__container_get_inverse_matrix", "%d", int32_t(c));
    Mat inv;
    if (!state().container(c) || !m16 || !invert(world_matrix(c), inv)) return 0;
    std::memcpy(m16, inv.data(), sizeof inv);
    return 1;
}

int32_t _api__container_get_absolute_position(kestra_id c, float* x, float* y, float* z) {
    state().record("_api__container_get_absolute_position", "%d", int32_t(c));
    Container* ct = state().container(c);
    if (!ct) return 0;
    const float* pos = tv(c, &ContainerParts::position);
    kestra_vertex v = transform_point(world_matrix(ct->parent), kestra_vertex{pos[0], pos[1], pos[2]});
    if (x) *x = v.x;
    if (y) *y = v.y;
    if (z) *z = v.z;
    return 1;
}

int32_t _api__container_get_absolute_rotation(kestra_id c, float* x, float* y, float* z) {
    state().record("_api__container_get_absolute_rotation", "%d", int32_t(c));
    if (!state().container(c)) return 0;
    float sum[3] = {0, 0, 0};
    for (Container* ct = state().container(c); ct; ct = state().container(ct->parent)) {
        const float* r = tv(ct->id, &ContainerParts::rotation);
        for (int i = 0; i < 3; ++i) sum[i] += r[i];
    }
    if (x) *x = sum[0];
    if (y) *y = sum[1];
    if (z) *z = sum[2];
    return 1;
}

int32_t _api__container_get_absolute_scaling(kestra_id c, float* x, float* y, float* z) {
    state().record("_api__container_get_absolute_scaling", "%d", int32_t(c));
    if (!state().container(c)) return 0;
    float prod[3] = {1, 1, 1};
    for (Container* ct = state().container(c); ct; ct = state().container(ct->parent)) {
        const float* s = tv(ct->id, &ContainerParts::scaling);
        for (int i = 0; i < 3; ++i) prod[i] *= s[i];
    }
    if (x) *x = prod[0];
    if (y) *y = prod[1];
    if (z) *z = prod[2];
    return 1;
}

int32_t _api__container_local_pos_to_world_pos(kestra_id c, const kestra_vertex* local, kestra_vertex* world) {
    state().record("_api__container_local_pos_to_world_pos", "%d", int32_t(c));
    if (!state().container(c) || !local || !world) return 0;
    *world = transform_point(world_matrix(c), *local);
    return 1;
}

int32_t _api__container_world_pos_to_local_pos(kestra_id c, const kestra_vertex* world, kestra_vertex* local) {
    state().record("_api__container_world_pos_to_local_pos", "%d", int32_t(c));
    Mat inv;
    if (!state().container(c) || !world || !local || !invert(world_matrix(c), inv)) return 0;
    *local = transform_point(inv, *world);
    return 1;
}

// A copy of the camera's position: changing it moves the camera only once
// _api__set_camera_position applies it.
int32_t _api__get_camera_position(kestra_id camera, kestra_id* out) {
    state().record("_api__get_camera_position", "%d", int32_t(camera));
    Id own = camera_position(camera);
    if (own == kNone) return 0;
    Id& copy = parts().camera_position_copies[camera];
    if (copy == 0 || copy == kNone) {
        Camera* cam = state().camera(camera);
        copy = state().new_id(ObjectKind::Other, kClassPosition, kNone, cam->scene);
        TransformPart t;
        t.id = copy;
        t.code = kClassPosition;
        parts().transforms[copy] = t;
    }
    std::memcpy(parts().transforms[copy].v, parts().transforms[own].v, sizeof parts().transforms[own].v);
    if (out) *out = copy;
    return 1;
}

int32_t _api__set_camera_position(kestra_id camera, kestra_id t) {
    state().record("_api__set_camera_position", "%d,%d", int32_t(camera), int32_t(t));
    Id id = camera_position(camera);
    TransformPart* src = transform(t, kClassPosition);
    if (id == kNone || !src) return 0;
    float v[3];
    std::memcpy(v, src->v, sizeof v);
    std::memcpy(parts().transforms[id].v, v, sizeof v);
    return 1;
}

// ---- alpha ----

int32_t _api__container_create_alpha(kestra_id c) {
    state().record("_api__container_create_alpha", "%d", int32_t(c));
    return make_part(c, kClassAlpha) != kNone ? 1 : 0;
}
int32_t _api__container_delete_alpha(kestra_id c) {
    state().record("_api__container_delete_alpha", "%d", int32_t(c));
    ContainerParts* p = parts_of(c);
    if (!p || p->alpha == kNone) return 0;
    drop_part(c, kClassAlpha);
    return 1;
}
int32_t _api__container_get_alpha(kestra_id c, kestra_id* out) {
    return container_part("_api__container_get_alpha", c, kClassAlpha, out);
}
int32_t _api__container_set_alpha(kestra_id c, kestra_id alpha) {
    state().record("_api__container_set_alpha", "%d,%d", int32_t(c), int32_t(alpha));
    AlphaPart* src = find(parts().alphas, alpha);
    if (!src || !state().container(c)) return 0;
    float v = src->value;
    parts().alphas[make_part(c, kClassAlpha)].value = v;
    return 1;
}
int32_t _api__container_set_alpha_active(kestra_id c, int32_t active) {
    state().record("_api__container_set_alpha_active", "%d,%d", int32_t(c), active);
    ContainerParts* p = parts_of(c);
    if (!p) return 0;
    p->alpha_active = active != 0;
    if (AlphaPart* a = find(parts().alphas, p->alpha)) a->active = active != 0;
    return 1;
}
int32_t _api__container_get_alpha_active(kestra_id c) {
    state().record("_api__container_get_alpha_active", "%d", int32_t(c));
    ContainerParts* p = parts_of(c);
    return p && p->alpha != kNone && p->alpha_active ? 1 : 0;
}
int32_t _api__get_alpha(kestra_id a, float* value) {
    return with("_api__get_alpha", parts().alphas, a, [&](AlphaPart& p) {
        if (value) *value = p.value;
    });
}
int32_t _api__set_alpha(kestra_id a, float value) {
    state().record("_api__set_alpha", "%d,%g", int32_t(a), double(value));
    AlphaPart* p = find(parts().alphas, a);
    if (!p) return 0;
    p->value = value;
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
    if (!p || p->key == kNone) return 0;
    drop_part(c, kClassKey);
    return 1;
}
int32_t _api__container_get_key(kestra_id c, kestra_id* out) {
    return container_part("_api__container_get_key", c, kClassKey, out);
}
int32_t _api__container_set_key_active(kestra_id c, int32_t active) {
    state().record("_api__container_set_key_active", "%d,%d", int32_t(c), active);
    ContainerParts* p = parts_of(c);
    if (!p) return 0;
    p->key_active = active != 0;
    if (KeyPart* k = find(parts().keys, p->key)) k->active = active != 0;
    return 1;
}
int32_t _api__container_get_key_active(kestra_id c) {
    state().record("_api__container_get_key_active", "%d", int32_t(c));
    ContainerParts* p = parts_of(c);
    return p && p->key != kNone && p->key_active ? 1 : 0;
}

#define KESTRA_KEY_FIELD(field, type, fmt)                                      \
    int32_t _api__set_key_##field(kestra_id k, type v) {                        \
        state().record("_api__set_key_" #field, "%d," fmt, int32_t(k), v);      \
        KeyPart* p = find(parts().keys, k);                                     \
        if (!p) return 0;                                                       \
        p->field = v;                                                           \
        return 1;                                                               \
    }                                                                           \
    int32_t _api__get_key_##field(kestra_id k, type* out) {                     \
        return with("_api__get_key_" #field, parts().keys, k, [&](KeyPart& p) { \
            if (out) *out = p.field;                                            \
        });                                                                     \
    }
KESTRA_KEY_FIELD(use_rgb, int32_t, "%d")
KESTRA_KEY_FIELD(use_key, int32_t, "%d")
KESTRA_KEY_FIELD(automatic_alpha, int32_t, "%d")
#undef KESTRA_KEY_FIELD

int32_t _api__set_key_alpha(kestra_id k, float v) {
    state().record("_api__set_key_alpha", "%d,%g", int32_t(k), double(v));
    KeyPart* p = find(parts().keys, k);
    if (!p) return 0;
    p->alpha = v;
    return 1;
}
int32_t _api__get_key_alpha(kestra_id k, float* out) {
    return with("_api__get_key_alpha", parts().keys, k, [&](KeyPart& p) {
        if (out) *out = p.alpha;
    });
}

// ---- materials ----

int32_t _api__container_create_material(kestra_id c, const char* name, int32_t flag) {
    state().record("_api__container_create_material", "%d,%s,%d", int32_t(c), name ? name : "(null)", flag);
    Id id = make_part(c, kClassMaterial);
    if (id == kNone) return 0;
    MaterialPart& m = parts().materials[id];
    std::string item = name ? name : "";
    static const std::string kPrefix = "MATERIAL*";
    if (item.compare(0, kPrefix.size(), kPrefix) == 0) item = item.substr(kPrefix.size());
    auto& pool = parts().pools[kPoolMaterial];
    auto it = pool.find(item);
    if (it != pool.end())
        if (MaterialPart* src = find(parts().materials, it->second)) {
            MaterialPart copy = *src;
            copy.id = m.id;
            copy.container = m.container;
            m = copy;
        }
    m.name = name ? name : "";
    return 1;
}
int32_t _api__container_delete_material(kestra_id c) {
    state().record("_api__container_delete_material", "%d", int32_t(c));
    ContainerParts* p = parts_of(c);
    if (!p || p->material == kNone) return 0;
    drop_part(c, kClassMaterial);
    return 1;
}
int32_t _api__container_get_material(kestra_id c, kestra_id* out) {
    return container_part("_api__container_get_material", c, kClassMaterial, out);
}
int32_t _api__container_set_material(kestra_id c, kestra_id material) {
    state().record("_api__container_set_material", "%d,%d", int32_t(c), int32_t(material));
    MaterialPart* src = find(parts().materials, material);
    if (!src || !state().container(c)) return 0;
    MaterialPart copy = *src;
    MaterialPart& m = parts().materials[make_part(c, kClassMaterial)];
    copy.id = m.id;
    copy.container = m.container;
    m = copy;
    return 1;
}

#define KESTRA_MATERIAL_WORD(field)                                                            \
    int32_t _api__get_material_##field(kestra_id m, uint32_t* out) {                           \
        return with("_api__get_material_" #field, parts().materials, m, [&](MaterialPart& p) { \
            if (out) *out = p.field;                                                           \
        });                                                                                    \
    }                                                                                          \
    int32_t _api__set_material_##field(kestra_id m, uint32_t word) {                           \
        state().record("_api__set_material_" #field, "%d,0x%08x", int32_t(m), word);           \
        MaterialPart* p = find(parts().materials, m);                                          \
        if (!p) return 0;                                                                      \
        p->field = word;                                                                       \
        return 1;                                                                              \
    }
KESTRA_MATERIAL_WORD(ambient)
KESTRA_MATERIAL_WORD(diffuse)
KESTRA_MATERIAL_WORD(specular)
KESTRA_MATERIAL_WORD(emission)
#undef KESTRA_MATERIAL_WORD

int32_t _api__get_material_color(kestra_id m, uint32_t* out) {
    return with("_api__get_material_color", parts().materials, m, [&](MaterialPart& p) {
        if (out) *out = reversed(p.diffuse);
    });
}
int32_t _api__set_material_color(kestra_id m, uint32_t word) {
    state().record("_api__set_material_color", "%d,0x%08x", int32_t(m), word);
    MaterialPart* p = find(parts().materials, m);
    if (!p) return 0;
    p->diffuse = reversed(word);
    return 1;
}

#define KESTRA_MATERIAL_VALUE(field, type, fmt, cast)                                          \
    int32_t _api__get_material_##field(kestra_id m, type* out) {                               \
        return with("_api__get_material_" #field, parts().materials, m, [&](MaterialPart& p) { \
            if (out) *out = p.field;                                                           \
        });                                                                                    \
    }                                                                                          \
    int32_t _api__set_material_##field(kestra_id m, type v) {                                  \
        state().record("_api__set_material_" #field, "%d," fmt, int32_t(m), cast(v));          \
        MaterialPart* p = find(parts().materials, m);                                          \
        if (!p) return 0;                                                                      \
        p->field = v;                                                                          \
        return 1;                                                                              \
    }
KESTRA_MATERIAL_VALUE(alpha, float, "%g", double)
KESTRA_MATERIAL_VALUE(shininess, float, "%g", double)
KESTRA_MATERIAL_VALUE(enlighted, int32_t, "%d", int32_t)
#undef KESTRA_MATERIAL_VALUE

}  // extern "C"
