// Transformations: position, rotation (degrees about x, then y, then z),
// scaling and centre of every container, the world matrices they make, and
// the position of each camera.
#include <cstring>
#include <vector>

#include "host_state.h"
#include "kestra/host_api.h"
#include "kestra/matrix4.h"
#include "parts_state.h"
#include "transformation_state.h"

using namespace kestra::host;
using kestra::host::matrix4::Mat4;

namespace {

// Three floats of the container's transform part picked by the member pointer (position, rotation,
// scaling or centre); null when the container has no parts.
const float* tv(Id container, Id ContainerParts::*which) {
    ContainerParts* p = parts_of(container);
    return p ? transformation_state().transforms[p->*which].v : nullptr;
}

// Builds T(pos)·Rx·Ry·Rz·S·T(-centre), so a local point p lands at pos + R·S·(p − centre).
// Example: centre (1,0,0), scale 2, no rotation, position (5,0,0): (1,0,0) goes to (5,0,0) and
// (2,0,0) to (7,0,0). Only pos is checked because all four come from the same parts record.
Mat4 local_matrix(Id container) {
    const float* pos = tv(container, &ContainerParts::position);
    const float* rot = tv(container, &ContainerParts::rotation);
    const float* sc = tv(container, &ContainerParts::scaling);
    const float* ce = tv(container, &ContainerParts::center);
    if (!pos) return matrix4::identity();
    Mat4 m = matrix4::translate(pos[0], pos[1], pos[2]);
    // Rotated about X, then Y, then Z (each post-multiplied), the order the
    // plug-ins' Euler angles and their move and turn arithmetic assume.
    m = matrix4::multiply(m, matrix4::rotate(0, rot[0]));
    m = matrix4::multiply(m, matrix4::rotate(1, rot[1]));
    m = matrix4::multiply(m, matrix4::rotate(2, rot[2]));
    // Scaling comes after rotation in the product, so it acts along the container's own axes
    // before they are rotated.
    m = matrix4::multiply(m, matrix4::scale(sc[0], sc[1], sc[2]));
    return matrix4::multiply(m, matrix4::translate(-ce[0], -ce[1], -ce[2]));
}

// Walks parent links up to the root, then multiplies root first, giving L_root·…·L_container. An
// unknown container gives an empty chain and the identity.
Mat4 world(Id container) {
    std::vector<Id> chain;
    for (Container* c = state().container(container); c; c = state().container(c->parent)) chain.push_back(c->id);
    Mat4 m = matrix4::identity();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) m = matrix4::multiply(m, local_matrix(*it));
    return m;
}

// The result is narrowed back to float for the vertex.
kestra_vertex transform_point(const Mat4& m, const kestra_vertex& v) {
    matrix4::Vec3 r = matrix4::transform_point(m, matrix4::Vec3(v.x, v.y, v.z));
    return kestra_vertex{float(r.x), float(r.y), float(r.z)};
}

// transform_of also checks the part's kind, so passing a rotation id to a position getter returns
// 0; null outputs are skipped.
int32_t get3(const char* name, Id id, int32_t code, float* x, float* y, float* z) {
    state().record(name, "%d", int32_t(id));
    TransformPart* t = transform_of(id, code);
    if (!t) return 0;
    if (x) *x = t->v[0];
    if (y) *y = t->v[1];
    if (z) *z = t->v[2];
    return 1;
}

// Marks the transform part id changed, not its container.
int32_t set3(const char* name, Id id, int32_t code, float x, float y, float z) {
    state().record(name, "%d,%g,%g,%g", int32_t(id), double(x), double(y), double(z));
    TransformPart* t = transform_of(id, code);
    if (!t) return 0;
    t->v[0] = x;
    t->v[1] = y;
    t->v[2] = z;
    state().changed(id);
    return 1;
}

// Copies the values of `from` into the container's own part of the same kind; the container keeps
// its own part, so later changes to `from` do not follow. `from` must be a part of that kind.
int32_t copy_transform(const char* name, Id container, Id from, int32_t code) {
    state().record(name, "%d,%d", int32_t(container), int32_t(from));
    ContainerParts* p = parts_of(container);
    TransformPart* src = transform_of(from, code);
    if (!p || !src) return 0;
    std::memcpy(transformation_state().transforms[part_of(container, code)].v, src->v, sizeof src->v);
    state().changed(container);
    return 1;
}

}  // namespace

namespace kestra::host {

// Allocated once and never destroyed, so it outlives every other static.
TransformationState& transformation_state() {
    static auto* s = new TransformationState();
    return *s;
}

// The container must exist: its record is dereferenced for the scene. Scaling starts at 1,1,1 so a
// new container is not collapsed to a point.
Id make_transform(Id container, int32_t code) {
    Id id = state().new_id(ObjectKind::Other, code, container, state().container(container)->scene);
    TransformPart t;
    t.id = id;
    t.container = container;
    t.code = code;
    if (code == kClassScaling) t.v[0] = t.v[1] = t.v[2] = 1;
    transformation_state().transforms[id] = t;
    return id;
}

std::array<float, 16> world_matrix(Id container) { return matrix4::to_floats(world(container)); }

// Null both for an unknown id and for a part of another kind.
TransformPart* transform_of(Id id, int32_t code) {
    TransformPart* t = find_in(transformation_state().transforms, id);
    return t && t->code == code ? t : nullptr;
}

// The camera's own position part is made on first request, with no container, and cached, so later
// calls return the same id.
Id camera_position(Id camera) {
    Camera* cam = state().camera(camera);
    if (!cam) return kNone;
    auto it = transformation_state().camera_positions.find(camera);
    if (it != transformation_state().camera_positions.end()) return it->second;
    Id id = state().new_id(ObjectKind::Other, kClassPosition, kNone, cam->scene);
    TransformPart t;
    t.id = id;
    t.code = kClassPosition;
    transformation_state().transforms[id] = t;
    return transformation_state().camera_positions[camera] = id;
}

}  // namespace kestra::host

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

// Unlike _api__container_get_position this returns the id directly, with kNone when there are no
// parts.
kestra_id _api_get_position_of_container(kestra_id container) {
    state().record("_api_get_position_of_container", "%d", int32_t(container));
    ContainerParts* p = parts_of(container);
    return p ? p->position : kNone;
}

int32_t _api__container_get_position(kestra_id c, kestra_id* out) {
    return get_container_part("_api__container_get_position", c, kClassPosition, out);
}
int32_t _api__container_get_rotation(kestra_id c, kestra_id* out) {
    return get_container_part("_api__container_get_rotation", c, kClassRotation, out);
}
int32_t _api__container_get_scaling(kestra_id c, kestra_id* out) {
    return get_container_part("_api__container_get_scaling", c, kClassScaling, out);
}
int32_t _api__container_get_center(kestra_id c, kestra_id* out) {
    return get_container_part("_api__container_get_center", c, kClassCenter, out);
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

// Writes the world matrix as 16 floats; a null buffer fails.
int32_t _api__container_get_transformation_matrix(kestra_id c, float* m16) {
    state().record("_api__container_get_transformation_matrix", "%d", int32_t(c));
    if (!state().container(c) || !m16) return 0;
    matrix4::to(world(c), m16);
    return 1;
}

// invert fails for a singular world matrix, for instance when any scale in the chain is 0; m16 is
// then left untouched.
int32_t _api__container_get_inverse_matrix(kestra_id c, float* m16) {
    state().record("_api__container_get_inverse_matrix", "%d", int32_t(c));
    Mat4 inv;
    if (!state().container(c) || !m16 || !matrix4::invert(world(c), inv)) return 0;
    matrix4::to(inv, m16);
    return 1;
}

// The container's position through its parent's world matrix, which is where its centre point
// lands in world space, since T(-centre) cancels the centre.
int32_t _api__container_get_absolute_position(kestra_id c, float* x, float* y, float* z) {
    state().record("_api__container_get_absolute_position", "%d", int32_t(c));
    Container* ct = state().container(c);
    if (!ct) return 0;
    const float* pos = tv(c, &ContainerParts::position);
    kestra_vertex v = transform_point(world(ct->parent), kestra_vertex{pos[0], pos[1], pos[2]});
    if (x) *x = v.x;
    if (y) *y = v.y;
    if (z) *z = v.z;
    return 1;
}

// Adds the Euler angles axis by axis up the chain: child (0,30,0) under parent (0,60,0) gives
// (0,90,0).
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

// Multiplies scales axis by axis up the chain, ignoring rotation: (2,1,1) under (3,3,3) gives
// (6,3,3).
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

// `::world` names the matrix function, which the `world` parameter hides here.
int32_t _api__container_local_pos_to_world_pos(kestra_id c, const kestra_vertex* local, kestra_vertex* world) {
    state().record("_api__container_local_pos_to_world_pos", "%d", int32_t(c));
    if (!state().container(c) || !local || !world) return 0;
    *world = transform_point(::world(c), *local);
    return 1;
}

// Fails with no output when the world matrix has no inverse.
int32_t _api__container_world_pos_to_local_pos(kestra_id c, const kestra_vertex* world, kestra_vertex* local) {
    state().record("_api__container_world_pos_to_local_pos", "%d", int32_t(c));
    Mat4 inv;
    if (!state().container(c) || !world || !local || !matrix4::invert(::world(c), inv)) return 0;
    *local = transform_point(inv, *world);
    return 1;
}

// A copy of the camera's position: changing it moves the camera only once
// _api__set_camera_position applies it.
int32_t _api__get_camera_position(kestra_id camera, kestra_id* out) {
    // The copy id is made once per camera and refilled from the camera's own position on every
    // call. The map entry just made by [] holds 0 or kNone until a copy exists. The camera is
    // known to exist because camera_position succeeded.
    state().record("_api__get_camera_position", "%d", int32_t(camera));
    Id own = camera_position(camera);
    if (own == kNone) return 0;
    auto& ts = transformation_state();
    Id& copy = ts.camera_position_copies[camera];
    if (copy == 0 || copy == kNone) {
        Camera* cam = state().camera(camera);
        copy = state().new_id(ObjectKind::Other, kClassPosition, kNone, cam->scene);
        TransformPart t;
        t.id = copy;
        t.code = kClassPosition;
        ts.transforms[copy] = t;
    }
    std::memcpy(ts.transforms[copy].v, ts.transforms[own].v, sizeof ts.transforms[own].v);
    if (out) *out = copy;
    return 1;
}

// The source must be a position part (the copy from _api__get_camera_position fits). Copying
// through v keeps the two memcpy buffers apart even when t is the camera's own position id. No
// change is recorded.
int32_t _api__set_camera_position(kestra_id camera, kestra_id t) {
    state().record("_api__set_camera_position", "%d,%d", int32_t(camera), int32_t(t));
    Id id = camera_position(camera);
    TransformPart* src = transform_of(t, kClassPosition);
    if (id == kNone || !src) return 0;
    float v[3];
    std::memcpy(v, src->v, sizeof v);
    std::memcpy(transformation_state().transforms[id].v, v, sizeof v);
    return 1;
}

}  // extern "C"
