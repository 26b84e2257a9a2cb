// Render cameras (state the tests can set and read back) and the projection
// math with the usual GLU semantics.
#include <cmath>
#include <cstring>

#include "fontis_shared/Geometry.h"
#include "host_state.h"
#include "kestra/host_api.h"

using namespace kestra::host;

namespace {

// Column-major: m[column * 4 + row].
void multiply(const double a[16], const double b[16], double out[16]) {
    // The product goes into a local buffer and is copied out only at the end, so out may be the
    // same array as a or b.
    double r[16];
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            // Entry (row, c) is the dot product of row `row` of a with column c of b, read through
            // the column-major layout.
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[c * 4 + k];
            r[c * 4 + row] = sum;
        }
    std::memcpy(out, r, sizeof r);
}

// combined is projection times view, so a point passes through the view matrix first and the
// projection second; sums are taken in double and only the result is narrowed to float.
void recompute(Camera& c) {
    double v[16], p[16], r[16];
    for (int i = 0; i < 16; ++i) {
        v[i] = c.view[i];
        p[i] = c.projection[i];
    }
    // The order matters: multiply(v, p) would apply the projection before the view.
    multiply(p, v, r);
    for (int i = 0; i < 16; ++i) c.combined[i] = float(r[i]);
}

// member points at a float field of Camera, so this one function serves every getter the macro
// below makes. The call is recorded before the id is checked, so failed calls show in the record
// too, and a null out still returns 1 when the camera exists.
int32_t get_value(const char* name, kestra_id id, float Camera::*member, float* out) {
    state().record(name, "%d", (int32_t)id);
    Camera* c = state().camera(id);
    if (!c) return 0;
    if (out) *out = c->*member;
    return 1;
}

// Only the named field changes; combined is not recomputed here.
int32_t set_value(const char* name, kestra_id id, float Camera::*member, float value) {
    state().record(name, "%d,%g", (int32_t)id, double(value));
    Camera* c = state().camera(id);
    if (!c) return 0;
    c->*member = value;
    return 1;
}

// Unlike get_value, a null out fails with 0.
int32_t get_matrix(const char* name, kestra_id id, float (Camera::*member)[16], float out[16]) {
    state().record(name, "%d", (int32_t)id);
    Camera* c = state().camera(id);
    if (!c || !out) return 0;
    std::memcpy(out, c->*member, sizeof(float) * 16);
    return 1;
}

}  // namespace

namespace kestra::host {
// Gives code outside this file a way to refresh combined after view or projection has changed.
void camera_recompute(Camera& c) { recompute(c); }
}  // namespace kestra::host

extern "C" {

// Each use defines a getter and setter pair; #getter passes the function's own name to record.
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

// Of the setters here, only this one refreshes combined straight away.
int32_t _api__set_camera_view_matrix(kestra_id id, const float m[16]) {
    state().record("_api__set_camera_view_matrix", "%d", (int32_t)id);
    Camera* c = state().camera(id);
    if (!c || !m) return 0;
    std::memcpy(c->view, m, sizeof(float) * 16);
    recompute(*c);
    return 1;
}

// The viewport is copied into plain ints for the geometry helper. Outputs are written only when
// non-null and only if the projection succeeds; otherwise 0 is returned and they keep their old
// values.
int32_t kestraGL_gluProject(double objx, double objy, double objz, const double model[16], const double proj[16],
                            const int32_t viewport[4], double* winx, double* winy, double* winz) {
    if (!model || !proj || !viewport) return 0;
    const int view[4] = {viewport[0], viewport[1], viewport[2], viewport[3]};
    double x, y, z;
    if (!fontis::geometry::gluStyleProject(objx, objy, objz, model, proj, view, x, y, z)) return 0;
    if (winx) *winx = x;
    if (winy) *winy = y;
    if (winz) *winz = z;
    return 1;
}

// Mirrors gluProject in the other direction: 0 when gluStyleUnProject reports failure, with the
// outputs left untouched.
int32_t kestraGL_gluUnProject(double winx, double winy, double winz, const double model[16], const double proj[16],
                              const int32_t viewport[4], double* objx, double* objy, double* objz) {
    if (!model || !proj || !viewport) return 0;
    const int view[4] = {viewport[0], viewport[1], viewport[2], viewport[3]};
    double x, y, z;
    if (!fontis::geometry::gluStyleUnProject(winx, winy, winz, model, proj, view, x, y, z)) return 0;
    if (objx) *objx = x;
    if (objy) *objy = y;
    if (objz) *objz = z;
    return 1;
}

}  // extern "C"
