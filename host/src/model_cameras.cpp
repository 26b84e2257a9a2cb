// Render cameras (state the tests can set and read back) and the projection
// math with the usual GLU semantics.
#include <cmath>
#include <cstring>

#include "host_state.h"
#include "kestra/host_api.h"

using namespace kestra::host;

namespace {

// Column-major: m[column * 4 + row].
void multiply(const double a[16], const double b[16], double out[16]) {
    double r[16];
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[c * 4 + k];
            r[c * 4 + row] = sum;
        }
    std::memcpy(out, r, sizeof r);
}

void transform(const double m[16], const double in[4], double out[4]) {
    for (int row = 0; row < 4; ++row)
        out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row] * in[3];
}

bool invert(const double m[16], double out[16]) {
    double inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
              m[8] * m[2] * m[5];
    double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (det == 0 || !std::isfinite(det)) return false;
    for (int i = 0; i < 16; ++i) out[i] = inv[i] / det;
    return true;
}

void recompute(Camera& c) {
    double v[16], p[16], r[16];
    for (int i = 0; i < 16; ++i) {
        v[i] = c.view[i];
        p[i] = c.projection[i];
    }
    multiply(p, v, r);
    for (int i = 0; i < 16; ++i) c.combined[i] = float(r[i]);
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
    double in[4] = {objx, objy, objz, 1.0}, eye[4], clip[4];
    transform(model, in, eye);
    transform(proj, eye, clip);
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
    double pm[16], inv[16];
    multiply(proj, model, pm);
    if (!invert(pm, inv)) return 0;
    double in[4] = {(winx - viewport[0]) * 2 / viewport[2] - 1, (winy - viewport[1]) * 2 / viewport[3] - 1,
                    2 * winz - 1, 1.0};
    double out[4];
    transform(inv, in, out);
    if (out[3] == 0.0) return 0;
    if (objx) *objx = out[0] / out[3];
    if (objy) *objy = out[1] / out[3];
    if (objz) *objz = out[2] / out[3];
    return 1;
}

}  // extern "C"
