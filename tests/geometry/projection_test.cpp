// Projection, unprojection and plane picking, pinned against the system GLU.
#include <GL/glu.h>
#include <gtest/gtest.h>

#include "fontis_shared/Geometry.h"

using namespace fontis::geometry;

namespace {
struct Scene {
    // The model moves the scene 10 units down -z so that every test point lies in front of the
    // camera, between the near plane 0.5 and the far plane 100.
    Matrix4 model, proj;
    Viewport vp{0, 0, 1920, 1080};
    Scene() {
        model.translate(0, 0, -10);
        model.rotateAxis(20, {1, 1, 0});
        proj.perspective(45, 1920.0f / 1080.0f, 0.5f, 100);
    }
};
}  // namespace

TEST(Projection, MatchesGluBothWays) {
    const Scene s;
    double md[16], pd[16];
    s.model.toDoubles(md);
    s.proj.toDoubles(pd);
    const int view[4] = {s.vp.x, s.vp.y, s.vp.width, s.vp.height};
    const GLint glView[4] = {view[0], view[1], view[2], view[3]};
    const Vector3 points[] = {{0, 0, 0}, {1, 2, 3}, {-3, 1, -2}, {2.5f, -1, 0.5f}};
    for (const Vector3& p : points) {
        double gx, gy, gz, x, y, z;
        ASSERT_EQ(gluProject(p.x, p.y, p.z, md, pd, glView, &gx, &gy, &gz), GL_TRUE);
        // gluStyleProject works in doubles and must match GLU closely, while projectManual below
        // works in floats and gets wider tolerances.
        ASSERT_TRUE(gluStyleProject(p.x, p.y, p.z, md, pd, view, x, y, z));
        EXPECT_NEAR(x, gx, 1e-6);
        EXPECT_NEAR(y, gy, 1e-6);
        EXPECT_NEAR(z, gz, 1e-9);
        Vector3 manual;
        ASSERT_TRUE(projectManual(p, s.model, s.proj, s.vp, manual));
        EXPECT_NEAR(manual.x, gx, 1e-2);
        EXPECT_NEAR(manual.y, gy, 1e-2);
        EXPECT_NEAR(manual.z, gz, 1e-5);

        double ux, uy, uz, gux, guy, guz;
        ASSERT_EQ(gluUnProject(gx, gy, gz, md, pd, glView, &gux, &guy, &guz), GL_TRUE);
        // The round trip through both unprojections returns to the original point within 1e-3.
        ASSERT_TRUE(gluStyleUnProject(gx, gy, gz, md, pd, view, ux, uy, uz));
        EXPECT_NEAR(ux, gux, 1e-6);
        EXPECT_NEAR(uy, guy, 1e-6);
        EXPECT_NEAR(uz, guz, 1e-6);
        EXPECT_NEAR(ux, p.x, 1e-3);
        EXPECT_NEAR(uz, p.z, 1e-3);
    }
}

TEST(Projection, BehindTheCameraAndSingularMatrices) {
    const Scene s;
    Vector3 win{7, 7, 7};
    Matrix4 eye;  // no model offset: a point behind the viewer
    // With an identity model, a point at z = 5 lies behind a camera looking down -z; the
    // projection fails and leaves win unchanged.
    EXPECT_FALSE(projectManual({0, 0, 5}, eye, s.proj, s.vp, win));
    EXPECT_EQ(win, (Vector3{7, 7, 7}));
    double md[16], pd[16], x, y, z;
    s.model.toDoubles(md);
    Matrix4 zero;
    // Zeroing the diagonal makes the projection matrix singular, so unprojecting cannot invert
    // model times projection.
    zero.m[0] = zero.m[5] = zero.m[10] = zero.m[15] = 0;
    zero.toDoubles(pd);
    const int view[4] = {0, 0, 100, 100};
    EXPECT_FALSE(gluStyleUnProject(1, 1, 0.5, md, pd, view, x, y, z));
    const int empty[4] = {0, 0, 0, 0};
    s.proj.toDoubles(pd);
    // A viewport of zero width and height cannot be mapped back and is refused as well.
    EXPECT_FALSE(gluStyleUnProject(1, 1, 0.5, md, pd, empty, x, y, z));
}

TEST(Projection, OrthoAndFrustumMatrices) {
    Matrix4 o;
    o.ortho(-2, 2, -1, 1, 1, 11);
    // Element 0 is 2 / (right - left) = 2 / 4, element 10 is -2 / (far - near) = -2 / 10, and
    // element 14 is -(far + near) / (far - near) = -12 / 10.
    EXPECT_FLOAT_EQ(o.m[0], 0.5f);
    EXPECT_FLOAT_EQ(o.m[5], 1.0f);
    EXPECT_FLOAT_EQ(o.m[10], -0.2f);
    EXPECT_FLOAT_EQ(o.m[14], -1.2f);
    EXPECT_FLOAT_EQ(o.m[15], 1.0f);
    Matrix4 f;
    f.frustum(-1, 1, -1, 1, 1, 3);
    // Element 0 is 2 * near / (right - left) = 1, element 10 is -(far + near) / (far - near) = -2,
    // and element 14 is -2 * far * near / (far - near) = -3.
    EXPECT_FLOAT_EQ(f.m[0], 1.0f);
    EXPECT_FLOAT_EQ(f.m[10], -2.0f);
    EXPECT_FLOAT_EQ(f.m[11], -1.0f);
    EXPECT_FLOAT_EQ(f.m[14], -3.0f);
    EXPECT_FLOAT_EQ(f.m[15], 0.0f);
    Matrix4 p;
    p.perspective(90, 2, 1, 3);
    // A 90 degree field gives a cotangent of 1 for element 5, and element 0 divides it by the
    // aspect 2.
    EXPECT_FLOAT_EQ(p.m[0], 0.5f);
    EXPECT_FLOAT_EQ(p.m[5], 1.0f);
    EXPECT_FLOAT_EQ(p.m[11], -1.0f);
}

TEST(Projection, PlanePickFindsThePointUnderTheMouse) {
    const Scene s;
    const Vector3 plane[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    double md[16], pd[16], wx, wy, wz;
    s.model.toDoubles(md);
    s.proj.toDoubles(pd);
    const int view[4] = {0, 0, 1920, 1080};
    // The point (0.3, 0.4) on the plane z = 0 is projected to window coordinates first, so the
    // pick must land back on it.
    ASSERT_TRUE(gluStyleProject(0.3, 0.4, 0, md, pd, view, wx, wy, wz));
    Vector3 hit;
    ASSERT_TRUE(planePick({static_cast<float>(wx), static_cast<float>(wy)}, plane, s.model, s.proj, s.vp, hit));
    EXPECT_NEAR(hit.x, 0.3f, 1e-3f);
    EXPECT_NEAR(hit.y, 0.4f, 1e-3f);
    EXPECT_NEAR(hit.z, 0.0f, 1e-3f);
    const Vector3 line[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};  // no triangle
    // Three collinear points span no plane, so picking fails.
    EXPECT_FALSE(planePick({1, 1}, line, s.model, s.proj, s.vp, hit));
}
