// Host functions: lookups by name and kind, neighbours, cameras and the
// projection math, the console, the clock and the key state.
#include <cmath>
#include <cstring>
#include <type_traits>

#include "host_test_support.h"
#include "kestra/api/container_copy.h"
#include "kestra/host_api.h"

using namespace host_test;

namespace {

// Fixture with two scenes that each have a root named X, so name lookups show which scene is
// searched first. Scene One also holds Y and Z under its X, with a TEXT geometry on Y. Scene Two
// holds one HostProbe instance on its X.
class HostFunctionsTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        s1 = h->create_scene("One");
        s2 = h->create_scene("Two");
        x1 = h->add_container(s1, "X");
        y1 = h->add_container(x1, "Y");
        z1 = h->add_container(x1, "Z");
        x2 = h->add_container(s2, "X");
        f2 = h->add_function(x2, "HostProbe");
        g1 = h->set_geometry(y1, "TEXT");
        // Logs are cleared after the building, so the console lines and recorded calls a test
        // checks are only the ones it causes itself.
        h->clear_logs();
    }
    Id s1 = 0, s2 = 0, x1 = 0, y1 = 0, z1 = 0, x2 = 0, f2 = 0, g1 = 0;
};

TEST_F(HostFunctionsTest, LookupsByNameAndKind) {
    // With no calling context the scenes are searched in id order, so scene One's X is found
    // before scene Two's.
    EXPECT_EQ(_api__get_objectid("X", "", 64), x1);  // outside any call: scenes by id
    {
        auto ctx = h->enter(f2);
        // Inside f2 the calling scene Two is searched first. Y exists only in scene One and is
        // still found there, and the global lookup ignores the context.
        EXPECT_EQ(_api__get_objectid("X", "", 64), x2);  // the calling scene first
        EXPECT_EQ(_api__get_objectid("Y", "", 64), y1);
        EXPECT_EQ(_api__get_objectid_global("X", "", 64), x1);
        // The local lookup answers the calling instance's own container, x2. Asking it for a GEOM
        // gives none because x2 has no geometry.
        EXPECT_EQ(_api__get_objectid_local("", 64), x2);
        EXPECT_EQ(_api__get_objectid_local("GEOM", 72), KESTRA_NO_ID);
    }
    // A class name after the container name resolves the object attached to that container, here
    // the TEXT geometry of Y. Y has no MATERIAL, so that request finds nothing.
    EXPECT_EQ(_api__get_objectid("Y", "GEOM", 72), g1);
    EXPECT_EQ(_api__get_objectid_from_id(y1, "GEOM", 72), g1);
    EXPECT_EQ(_api__get_objectid_from_id(y1, "MATERIAL", 46), KESTRA_NO_ID);
    EXPECT_EQ(_api__get_objectid("Nobody", "", 64), KESTRA_NO_ID);
    EXPECT_EQ(_api__get_objectid(nullptr, "", 64), KESTRA_NO_ID);
    bool flag = false;
    // The result goes to flag, and the return value only says whether the id could be checked; an
    // invalid id returns 0.
    EXPECT_EQ(_api__is_class(g1, 72, &flag), 1);
    EXPECT_TRUE(flag);
    EXPECT_EQ(_api__is_class(KESTRA_NO_ID, 72, &flag), 0);
    EXPECT_STREQ(_api__scene_get_name(s1), "One");
    // Names of invalid ids come back as empty strings, not null, so STREQ can compare them.
    EXPECT_STREQ(_api__scene_get_name(KESTRA_NO_ID), "");
    EXPECT_STREQ(_api__container_get_name(KESTRA_NO_ID), "");
}

TEST_F(HostFunctionsTest, NeighboursAndDeletion) {
    // By these rows, direction 1 holds from Y but not from its last sibling Z, and 2 holds from Z
    // but not from Y. Direction 3 holds from X, which has children, but not from Y. Direction 4
    // holds from Y but not from the root X, and 5 never holds from X. An invalid start never has a
    // neighbour.
    struct Row {
        Id from;
        int direction;
        int expected;
    };
    const Row rows[] = {{y1, 1, 1}, {z1, 1, 0}, {z1, 2, 1}, {y1, 2, 0}, {x1, 3, 1},
                        {y1, 3, 0}, {y1, 4, 1}, {x1, 4, 0}, {x1, 5, 0}, {KESTRA_NO_ID, 1, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(_api__container_has_neighbour(r.from, r.direction), r.expected) << r.from << " " << r.direction;
    // The step functions rewrite id in place. From Z, prev gives Y and 1; from the first child it
    // gives none and 0; and next from none keeps none.
    kestra_id id = z1;
    EXPECT_EQ(_api__container_prev(&id), 1);
    EXPECT_EQ(id, y1);
    EXPECT_EQ(_api__container_prev(&id), 0);
    EXPECT_EQ(id, KESTRA_NO_ID);
    EXPECT_EQ(_api__container_next(&id), 0);  // from none stays none
    // Deleting under X removes Y and Z, and Y's geometry with Y, but keeps X, which is then left
    // without children.
    EXPECT_EQ(_api__container_delete_under(x1), 1);
    EXPECT_EQ(_api__object_valid(y1), 0);
    EXPECT_EQ(_api__object_valid(g1), 0);
    EXPECT_EQ(_api__object_valid(x1), 1);
    EXPECT_EQ(_api__container_has_neighbour(x1, 3), 0);
    kestra_id root = 0;
    EXPECT_EQ(_api__scene_get_root(s1, &root), 1);
    EXPECT_EQ(root, x1);
    // Once the root itself is deleted, scene One has no root, so get_root returns 0.
    EXPECT_EQ(_api__container_delete(x1), 1);
    EXPECT_EQ(_api__scene_get_root(s1, &root), 0);
    EXPECT_EQ(_api__scene_has_root(s1), 0);
}

// A geometry shown by a second container goes with its owner; the sharer
// leaving first keeps it. Siblings deleted from either end, the middle or
// all at once keep the rest in order.
TEST_F(HostFunctionsTest, SharedGeometryAndDeletionOrder) {
    const Id owner = h->add_container(s2, "Owner");
    const Id sharer = h->add_container(s2, "Sharer");
    const Id quitter = h->add_container(s2, "Quitter");
    // Owner is the container the geometry was created on; the other two only share it.
    const Id g = h->set_geometry(owner, "TEXT");
    ASSERT_EQ(_api__container_set_geometry(sharer, g), 1);
    ASSERT_EQ(_api__container_set_geometry(quitter, g), 1);
    // A sharer leaving keeps the geometry on the rest. The owner leaving destroys it and clears it
    // from the remaining sharer.
    h->delete_container(quitter);
    EXPECT_EQ(h->container(owner)->geometry, g);
    EXPECT_EQ(h->container(sharer)->geometry, g);
    h->delete_container(owner);
    EXPECT_EQ(_api__object_valid(g), 0);
    EXPECT_EQ(h->container(sharer)->geometry, KESTRA_NO_ID);

    const Id parent = h->add_container(s2, "Parent");
    std::vector<Id> kids;
    // Children keep insertion order, so deleting K0, K5 and K2 leaves K1, K3, K4 in that order.
    for (int i = 0; i < 6; ++i) kids.push_back(h->add_container(parent, "K" + std::to_string(i)));
    h->delete_container(kids[0]);  // oldest
    h->delete_container(kids[5]);  // newest
    h->delete_container(kids[2]);  // in the middle
    EXPECT_EQ(h->container(parent)->children, (std::vector<Id>{kids[1], kids[3], kids[4]}));
    EXPECT_EQ(_api__container_delete_under(parent), 1);
    EXPECT_TRUE(h->container(parent)->children.empty());
    EXPECT_EQ(_api__object_valid(kids[3]), 0);
    // Deleting the emptied parent leaves its sibling Sharer in scene Two and findable by name.
    EXPECT_EQ(_api__container_delete(parent), 1);
    EXPECT_EQ(h->find_container(s2, "Sharer"), sharer);
}

TEST_F(HostFunctionsTest, CamerasAndProjection) {
    auto ctx = h->enter(f2);
    // The local lookup resolves in f2's scene Two, where cameras[0] answers to RENDERCAMERA.
    Id render = _api__get_cameraid_local("RENDERCAMERA", 91);
    EXPECT_EQ(render, h->scene(s2)->cameras[0]);
    // The current camera is chosen by a 1-based number, so 3 selects cameras[2], which index -1
    // then returns. 17 finds none, and 0 is refused.
    EXPECT_EQ(_api__set_scene_current_camera(s2, 3), 1);
    EXPECT_EQ(_api__get_cameraid(-1, "RENDERCAMERA", 91), h->scene(s2)->cameras[2]);
    EXPECT_EQ(_api__get_cameraid(17, "RENDERCAMERA", 91), KESTRA_NO_ID);
    EXPECT_EQ(_api__set_scene_current_camera(s2, 0), 0);

    // A perspective projection (fov 90, aspect 1, near 1, far 100) and a view
    // moved 10 back along z.
    const float n = 1, f = 100;
    // Column-major, as OpenGL uses: elements 10 and 14 hold -101/99 and -200/99, element 11 the -1
    // that copies -z into w, and fov 90 with aspect 1 gives scale 1.
    float proj[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -(f + n) / (f - n), -1, 0, 0, -2 * f * n / (f - n), 0};
    // The translation sits in elements 12 to 14, moving every point 10 along -z.
    float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -10, 1};
    h->set_camera_matrices(render, view, proj);
    float combined[16];
    ASSERT_EQ(_api__get_camera_matrix(render, combined), 1);
    // The combined matrix is projection times view, so element 14 is (-101/99)(-10) - 200/99 =
    // 810/99.
    EXPECT_FLOAT_EQ(combined[14], proj[10] * -10 + proj[14]);

    double model[16], pm[16];
    for (int i = 0; i < 16; ++i) {
        model[i] = view[i];
        pm[i] = proj[i];
    }
    const int32_t viewport[4] = {0, 0, 800, 600};
    double wx, wy, wz;
    // The origin lands at view z -10 on the axis, so it maps to the centre of an 800 by 600
    // viewport.
    ASSERT_EQ(kestraGL_gluProject(0, 0, 0, model, pm, viewport, &wx, &wy, &wz), 1);
    EXPECT_DOUBLE_EQ(wx, 400);
    EXPECT_DOUBLE_EQ(wy, 300);
    ASSERT_EQ(kestraGL_gluProject(1, 2, -3, model, pm, viewport, &wx, &wy, &wz), 1);
    double ox, oy, oz;
    ASSERT_EQ(kestraGL_gluUnProject(wx, wy, wz, model, pm, viewport, &ox, &oy, &oz), 1);
    EXPECT_NEAR(ox, 1, 1e-6);
    EXPECT_NEAR(oy, 2, 1e-6);
    EXPECT_NEAR(oz, -3, 1e-6);
    // A zero model matrix makes the product singular, so unproject returns 0. A zero projection
    // gives w = 0, so project returns 0.
    const double zero[16] = {0};
    EXPECT_EQ(kestraGL_gluUnProject(1, 1, 0.5, zero, pm, viewport, &ox, &oy, &oz), 0);
    EXPECT_EQ(kestraGL_gluProject(1, 1, 1, model, zero, viewport, &ox, &oy, &oz), 0);
}

TEST_F(HostFunctionsTest, ConsoleClockAndKeys) {
    // Each print adds one console entry. Wide text is stored as UTF-8, so é becomes C3 A9, and a
    // 300-character wide string is kept whole.
    _kestraprintf("value %d %s\n", 42, "x");
    _kestrawprintf(L"wide %ls %d\n", L"\u00e9t\u00e9", 7);
    std::wstring longer(300, L'w');
    _kestrawprintf(L"%ls", longer.c_str());
    ASSERT_EQ(h->console().size(), 3u);
    EXPECT_EQ(h->console()[0], "value 42 x\n");
    EXPECT_EQ(h->console()[1], "wide \xC3\xA9t\xC3\xA9 7\n");
    EXPECT_EQ(h->console()[2], std::string(300, 'w'));

    // While pinned, both clocks return the pinned values. After unpinning, the wall clock is real
    // time again and so later than the pinned value.
    h->pin_clock(1700000000123, 5000);
    EXPECT_EQ(kestraHostWallTimeMs(), 1700000000123);
    EXPECT_EQ(kestraHostMonotonicMs(), 5000);
    h->unpin_clock();
    EXPECT_GT(kestraHostWallTimeMs(), 1700000000123);

    EXPECT_EQ(kestraHostGetKeyState(17), 0);
    h->set_key(17, true);
    // A held key reports a negative state and a released one 0.
    EXPECT_LT(kestraHostGetKeyState(17), 0);
    h->set_key(17, false);

    h->set_on_air(false);
    EXPECT_EQ(_api__kestra_get_is_on_air(), 0);
    h->set_on_air(true);
    h->set_window_size(640, 480);
    h->set_mouse(20, 30);
    int32_t x = 0, y = 0, w = 0, hh = 0;
    // The mouse y is measured from the bottom edge: 480 - 30 = 450.
    _api__kestra_query_mouse_pos(0, &x, &y);
    _api__kestra_get_window_size(&w, &hh);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 450);  // from the bottom edge
    EXPECT_EQ(w, 640);
    EXPECT_EQ(hh, 480);
    h->set_window_size(1920, 1080);
    int64_t retrace = _api__kestra_get_retrace_counter();
    // Each run frame advances the retrace counter by one.
    h->run_frames(2);
    EXPECT_EQ(_api__kestra_get_retrace_counter(), retrace + 2);
    EXPECT_EQ(_api__kestra_send_error("bad thing"), 1);
    EXPECT_EQ(h->errors(), (std::vector<std::string>{"bad thing"}));
}

// Functions without a model are declared with their parameters: a float goes
// as a float, and a call with missing or surplus arguments does not compile.
static_assert(std::is_same_v<decltype(&_api__set_camera_cx), int32_t (*)(kestra_id, float)>);
static_assert(std::is_same_v<decltype(&_api__set_scene_auto_key_position), int32_t (*)(float, float, float)>);
static_assert(std::is_same_v<decltype(&_api__copy_image), kestra_id (*)(kestra_id)>);
// Calls with an argument list that does not match the declared parameters are rejected at compile
// time.
static_assert(!std::is_invocable_v<decltype(&_api__set_camera_cx), kestra_id>);
static_assert(!std::is_invocable_v<decltype(&_api__channel_get_start), kestra_id, double*, int>);
static_assert(!std::is_invocable_v<decltype(&_api__trace_get_valid), uint32_t, const char*>);

// Functions without a model record their name and answer neutrally.
TEST_F(HostFunctionsTest, UnmodelledFunctionsAnswerNeutrally) {
    // Each neutral answer is 0, none or -1 by return type, and each call is recorded by name in
    // call order.
    EXPECT_EQ(_api__container_get_alpha_active(x1), 0);
    EXPECT_EQ(_api__get_director_for_container(x1), KESTRA_NO_ID);
    EXPECT_EQ(_api__create_compressed_image(KESTRA_NO_ID, 0, 0, 0, 0, nullptr), -1);
    ASSERT_EQ(h->calls().size(), 3u);
    EXPECT_EQ(h->calls()[0].name, "_api__container_get_alpha_active");
    EXPECT_EQ(h->calls()[1].name, "_api__get_director_for_container");
}

}  // namespace
