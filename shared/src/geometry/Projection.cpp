// Projection and picking with GLU semantics, in plain math.
#include <cmath>

#include "Invert4.h"
#include "fontis_shared/Geometry.h"

namespace fontis::geometry {

namespace {
// Multiplies a column-major matrix by a column vector: out = m * in.
void transform4(const double m[16], const double in[4], double out[4]) {
    for (int r = 0; r < 4; ++r) out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r] * in[3];
}
// Computes the column-major product out = a * b, so b is applied first.
void multiply4(const double a[16], const double b[16], double out[16]) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += a[4 * k + r] * b[4 * c + k];
            out[4 * c + r] = s;
        }
}
}  // namespace

// Carries the point from object to eye to clip space, divides by w and maps NDC into the viewport.
// Example: NDC x = 0 with vp.x = 0 and width 800 gives win.x = 400. Depth is mapped from -1..1 to
// 0..1. w ≤ 0 means the point lies at or behind the eye under a perspective projection, so it is
// rejected.
bool projectManual(Vector3 p, const Matrix4& model, const Matrix4& proj, const Viewport& vp, Vector3& win) {
    double md[16], pd[16];
    model.toDoubles(md);
    proj.toDoubles(pd);
    const double in[4] = {p.x, p.y, p.z, 1.0};
    double eye[4], clip[4];
    transform4(md, in, eye);
    transform4(pd, eye, clip);
    const double w = clip[3];
    if (w <= 0) return false;
    win.x = static_cast<float>(vp.x + (clip[0] / w) * vp.width * 0.5 + vp.width / 2.0);
    win.y = static_cast<float>(vp.y + (clip[1] / w) * vp.height * 0.5 + vp.height / 2.0);
    win.z = static_cast<float>((clip[2] / w + 1) * 0.5);
    return true;
}

// Uses the same pipeline on double arrays but rejects only w exactly zero, so points behind the
// eye still get (mirrored) window coordinates. view is x, y, width, height.
bool gluStyleProject(double ox, double oy, double oz, const double model[16], const double proj[16], const int view[4],
                     double& wx, double& wy, double& wz) {
    const double in[4] = {ox, oy, oz, 1.0};
    double eye[4], clip[4];
    transform4(model, in, eye);
    transform4(proj, eye, clip);
    if (clip[3] == 0.0) return false;
    for (int i = 0; i < 3; ++i) clip[i] /= clip[3];
    wx = view[0] + (1 + clip[0]) * view[2] / 2;
    wy = view[1] + (1 + clip[1]) * view[3] / 2;
    wz = (1 + clip[2]) / 2;
    return true;
}

// Inverts proj*model, maps window coordinates back to NDC and divides by the resulting w. Example:
// wx = view[0] + view[2]/2 maps to NDC x = 0. The !(>=) form also rejects a NaN determinant.
bool gluStyleUnProject(double wx, double wy, double wz, const double model[16], const double proj[16],
                       const int view[4], double& ox, double& oy, double& oz) {
    if (view[2] == 0 || view[3] == 0) return false;
    double both[16], inv[16];
    multiply4(proj, model, both);
    const double det = invert4(both, inv, 1e-300);
    if (!(std::fabs(det) >= 1e-300) || !std::isfinite(det)) return false;
    const double in[4] = {(wx - view[0]) * 2 / view[2] - 1, (wy - view[1]) * 2 / view[3] - 1, 2 * wz - 1, 1.0};
    double out[4];
    transform4(inv, in, out);
    if (out[3] == 0.0) return false;
    ox = out[0] / out[3];
    oy = out[1] / out[3];
    oz = out[2] / out[3];
    return true;
}

// Projects three plane points to the window and solves for the mouse's coordinates (u, v) in the
// frame they span. Depth is interpolated with those weights and then unprojected at the mouse. The
// plane's window depth is affine in window x and y, so this gives the depth of the plane under the
// cursor.
bool planePick(Vector2 mouse, const Vector3 plane[3], const Matrix4& model, const Matrix4& proj, const Viewport& vp,
               Vector3& hit) {
    double md[16], pd[16];
    model.toDoubles(md);
    proj.toDoubles(pd);
    const int view[4] = {vp.x, vp.y, vp.width, vp.height};
    double wx[3], wy[3], wz[3];
    for (int i = 0; i < 3; ++i)
        if (!gluStyleProject(plane[i].x, plane[i].y, plane[i].z, md, pd, view, wx[i], wy[i], wz[i])) return false;
    const double det = (wx[1] - wx[0]) * (wy[2] - wy[0]) - (wx[2] - wx[0]) * (wy[1] - wy[0]);
    // A zero determinant means the projected points are collinear, as when the plane is seen
    // edge-on.
    if (std::fabs(det) < kEps) return false;
    const double u = ((mouse.x - wx[0]) * (wy[2] - wy[0]) - (wx[2] - wx[0]) * (mouse.y - wy[0])) / det;
    const double v = ((wx[1] - wx[0]) * (mouse.y - wy[0]) - (mouse.x - wx[0]) * (wy[1] - wy[0])) / det;
    const double depth = wz[0] + u * (wz[1] - wz[0]) + v * (wz[2] - wz[0]);
    // A depth past 1 lies beyond the far plane, so nothing visible is hit.
    if (depth > 1) return false;
    double ox, oy, oz;
    if (!gluStyleUnProject(mouse.x, mouse.y, depth, md, pd, view, ox, oy, oz)) return false;
    hit = {static_cast<float>(ox), static_cast<float>(oy), static_cast<float>(oz)};
    return true;
}

}  // namespace fontis::geometry
