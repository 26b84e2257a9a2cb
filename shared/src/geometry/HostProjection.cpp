// Projection through the host's functions, for code inside a plug-in.
#include "fontis_shared/Geometry.h"
#include "kestra/api/cameras.h"

namespace fontis::geometry {

// Maps an object-space point to window coordinates through the host's gluProject, after copying
// both matrices into doubles. On host failure it returns false and p is unchanged; otherwise p
// receives the float result.
bool project(Vector3& p, const Matrix4& model, const Matrix4& proj, const Viewport& vp) {
    double md[16], pd[16], x, y, z;
    model.toDoubles(md);
    proj.toDoubles(pd);
    const int32_t view[4] = {vp.x, vp.y, vp.width, vp.height};
    if (kestraGL_gluProject(p.x, p.y, p.z, md, pd, view, &x, &y, &z) == 0) return false;
    p = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    return true;
}

// The reverse mapping: p goes in as window x, y and depth and comes out in object coordinates. p
// is untouched when the host reports failure.
bool unproject(Vector3& p, const Matrix4& model, const Matrix4& proj, const Viewport& vp) {
    double md[16], pd[16], x, y, z;
    model.toDoubles(md);
    proj.toDoubles(pd);
    const int32_t view[4] = {vp.x, vp.y, vp.width, vp.height};
    if (kestraGL_gluUnProject(p.x, p.y, p.z, md, pd, view, &x, &y, &z) == 0) return false;
    p = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    return true;
}

}  // namespace fontis::geometry
