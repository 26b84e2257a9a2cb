// Render cameras (state the tests can set and read back) and the projection
// math with the usual GLU semantics.
#include <cmath>
#include <cstring>

#include "host_state.h"
#include "kestra/host_api.h"
#include "kestra/matrix4.h"

using namespace kestra::host;

namespace {

void recompute(Camera& c) {
    matrix4::to(matrix4::multiply(matrix4::from(c.projection), matrix4::from(c.view)), c.combined);
}

int32_t get_value(const char* name, kestra_id id, float Camera::*member, float* out) {
    state().record(name, "%d", (int32_t)id);
    Camera* c = state().camera(id);
    if (!c) return 0;
    if (out) *out = c->*member;
    return 1;
}

int32_t set_value(const char* name, kestra_id id, float Camera::*member, float value) {
    state().record(name, "%d,%g", (int32_t)id, double(value));
    Camera* c = state().camera(id);
    if (!c) return 0;
    c->*member = value;
    return 1;
}

int32_t get_matrix(const char* name, kestra_id id, float (Camera::*member)[16], float out[16]) {
    state().record(name, "%d", (int32_t)id);
    Camera* c = state().camera(id);
    if (!c || !out) return 0;
    std::memcpy(out, c->*member, sizeof(float) * 16);
    return 1;
}

}  // namespace

namespace kestra::host {
void camera_recompute(Camera& c) { recompute(c); }
}  // namespace kestra::host

extern "C" {

#define KESTRA_CAMERA_VALUE(getter, setter, member)                                                   \
    int32_t getter(kestra_id id, float* out) { return get_value(#getter, id, &Camera::member, out); } \
    int32_t setter(kestra_id id, float value) { return set_value(#setter, id, &Camera::member, value); }

KESTRA_CAMERA_VALUE(_api__get_camera_pan, _api__set_camera_pan, pan)
KESTRA_CAMERA_VALUE(_api__get_camera_tilt, _api__set_camera_tilt, tilt)
KESTRA_CAMERA_VALUE(_api__get_camera_twist, _api__set_camera_twist, twist)
KESTRA_CAMERA_VALUE(_api__get_camera_fovx, _api__set_camera_fovx, fovx)
KESTRA_CAMERA_VALUE(_api__get_camera_fovy, _api__set_camera_fovy, fovy)
KESTRA_CAMERA_VALUE(_api__camera_get_near, _api__camera_set_near, near_plane)
KESTRA_CAMERA_VALUE(_api__camera_get_far, _api__camera_set_far, far_plane)
#undef KESTRA_CAMERA_VALUE

int32_t _api__get_camera_matrix(kestra_id id, float out[16]) {
    return get_matrix("_api__get_camera_matrix", id, &Camera::combined, out);
}
int32_t _api__get_camera_view_matrix(kestra_id id, float out[16]) {
    return get_matrix("_api__get_camera_view_matrix", id, &Camera::view, out);
}
int32_t _api__get_camera_projection_matrix(kestra_id id, float out[16]) {
    return get_matrix("_api__get_camera_projection_matrix", id, &Camera::projection, out);
}

int32_t _api__set_camera_view_matrix(kestra_id id, const float m[16]) {
    state().record("_api__set_camera_view_matrix", "%d", (int32_t)id);
    Camera* c = state().camera(id);
    if (!c || !m) return 0;
    std::memcpy(c->view, m, sizeof(float) * 16);
    recompute(*c);
    return 1;
}

int32_t kestraGL_gluProject(double objx, double objy, double objz, const double model[16], const double proj[16],
                            const int32_t viewport[4], double* winx, double* winy, double* winz) {
    if (!model || !proj || !viewport) return 0;
    glm::dvec4 eye = matrix4::transform(matrix4::from(model), glm::dvec4(objx, objy, objz, 1.0));
    glm::dvec4 clip = matrix4::transform(matrix4::from(proj), eye);
    if (clip[3] == 0.0) return 0;
    for (int i = 0; i < 3; ++i) clip[i] /= clip[3];
    if (winx) *winx = viewport[0] + (1 + clip[0]) * viewport[2] / 2;
    if (winy) *winy = viewport[1] + (1 + clip[1]) * viewport[3] / 2;
    if (winz) *winz = (1 + clip[2]) / 2;
    return 1;
}

int32_t kestraGL_gluUnProject(double winx, double winy, double winz, const double model[16], const double proj[16],
                              const int32_t viewport[4], double* objx, double* objy, double* objz) {
    if (!model || !proj || !viewport || viewport[2] == 0 || viewport[3] == 0) return 0;
    matrix4::Mat4 inv;
    if (!matrix4::invert(matrix4::multiply(matrix4::from(proj), matrix4::from(model)), inv)) return 0;
    glm::dvec4 in((winx - viewport[0]) * 2 / viewport[2] - 1, (winy - viewport[1]) * 2 / viewport[3] - 1, 2 * winz - 1,
                  1.0);
    glm::dvec4 out = matrix4::transform(inv, in);
    if (out[3] == 0.0) return 0;
    if (objx) *objx = out[0] / out[3];
    if (objy) *objy = out[1] / out[3];
    if (objz) *objz = out[2] / out[3];
    return 1;
}

}  // extern "C"
