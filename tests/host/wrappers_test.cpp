// The wrapper classes' forwarding forms, checked against the host's call log,
// and their special members end to end.
#include <algorithm>

#include "host_test_support.h"
#include "kestra/wrappers/wrappers.h"

using namespace host_test;

namespace {

// A bound parameter as the parameter-binding record offers it to the wrappers.
struct Param {
    // The defaults describe HostProbe's Count parameter; with offset 0, result alone decides
    // valid(), so setting result to 0 is how a test makes an invalid binding.
    int32_t type = 2;
    const char* plugin = "HostProbe";
    const char* name = "Count";
    int32_t offset = 0;
    int32_t result = 1;
    int32_t value = 0;
    bool reset = false;
    bool valid() const { return offset != 0 || result != 0; }
    // Besides zeroing value, it records that it ran, so a test can see that a failed get_params
    // cleared the binding.
    void reset_value() {
        value = 0;
        reset = true;
    }
    int32_t get_type() const { return type; }
    const char* get_plugin_name() const { return plugin; }
    const char* get_parameter_name() const { return name; }
    int32_t get_byte_offset() const { return offset; }
    // The wrappers read and write through this address, so a fetched parameter lands in value, as
    // count.value == 3 shows.
    void* get_value_address() { return &value; }
    int32_t get_size() const { return 0; }
    int32_t get_host_a() const { return 0; }
    int32_t get_host_b() const { return 0; }
    uint8_t get_host_flag() const { return 0; }
};

class WrappersTest : public HostTest {
protected:
    // Builds the tree A{B, C{D}} with HostProbe on A. The logs are cleared last, so host_calls()
    // starts empty and holds none of these setup calls.
    void SetUp() override {
        HostTest::SetUp();
        s = h->create_scene("Show/Wrap");
        a = h->add_container(s, "A");
        b = h->add_container(a, "B");
        c = h->add_container(a, "C");
        d = h->add_container(c, "D");
        fa = h->add_function(a, "HostProbe");
        h->clear_logs();
    }
    // The host calls since the last clear, as "name(args)".
    std::vector<std::string> host_calls() const {
        std::vector<std::string> out;
        for (const auto& r : h->calls()) out.push_back(r.name + "(" + r.args + ")");
        return out;
    }
    // Casting to int32_t prints ids as the host log does: the "#3999999999" lookup is logged as
    // 3999999999 − 2^32 = -294967297.
    std::string n(Id v) const { return std::to_string(int32_t(v)); }
    Id s = 0, a = 0, b = 0, c = 0, d = 0, fa = 0;
};

// id() and == answer from the handle alone; only valid() asks the host, passing -1 for the empty
// handle.
TEST_F(WrappersTest, DefaultHandleHoldsNoneAndAsksTheHost) {
    CONTAINER none, other;
    EXPECT_EQ(none.id(), KESTRA_NO_ID);
    EXPECT_TRUE(none == other);
    EXPECT_TRUE(host_calls().empty());
    EXPECT_FALSE(none.valid());
    EXPECT_EQ(host_calls(), (std::vector<std::string>{"_api__object_valid(-1)"}));
}

TEST_F(WrappersTest, ContainerConstructors) {
    // A null name makes no host call and leaves the handle empty.
    CONTAINER null_name(static_cast<const char*>(nullptr));
    EXPECT_EQ(null_name.id(), KESTRA_NO_ID);
    EXPECT_TRUE(host_calls().empty());
    const std::string ref = "#" + n(c);
    CONTAINER by_number(ref.c_str());
    CONTAINER by_name("B");
    CONTAINER by_id(d);
    // No object has this number, so the handle stays KESTRA_NO_ID even though the host was asked.
    CONTAINER missing("#3999999999");
    EXPECT_EQ(by_number.id(), c);
    EXPECT_EQ(by_name.id(), b);
    EXPECT_EQ(by_id.id(), d);
    EXPECT_EQ(missing.id(), KESTRA_NO_ID);
    EXPECT_EQ(host_calls(),
              (std::vector<std::string>{"_api__get_objectid_from_objectid(" + n(c) + ")", "_api__get_objectid(B,,64)",
                                        "_api__get_objectid_from_objectid(" + n(d) + ")",
                                        "_api__get_objectid_from_objectid(-294967297)"}));
}

TEST_F(WrappersTest, IsClass) {
    CONTAINER ca(a);
    h->clear_logs();
    bool flag = false;
    // Kinds 5 and 15 reach the host as 64 and 72; the answer goes into flag, while the return
    // value only says the call was made.
    EXPECT_TRUE(ca.is_class(5, &flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(ca.is_class(15, &flag));
    EXPECT_FALSE(flag);
    EXPECT_EQ(host_calls(),
              (std::vector<std::string>{"_api__is_class(" + n(a) + ",64)", "_api__is_class(" + n(a) + ",72)"}));
    h->clear_logs();
    // Kinds 0 and 26 return true and clear flag without a host call, and a null flag returns
    // false, as the empty log confirms.
    for (int kind : {0, 26}) {
        flag = true;
        EXPECT_TRUE(ca.is_class(kind, &flag));
        EXPECT_FALSE(flag);
    }
    EXPECT_FALSE(ca.is_class(5, nullptr));
    EXPECT_TRUE(host_calls().empty());
}

// The walk the library uses: A{B, C{D}} visits B, then C; moves past the edge
// give -1 and 0.
TEST_F(WrappersTest, WalkingChildren) {
    std::vector<std::string> seen;
    CONTAINER walk(a);
    // Checking has_next before next stops the walk on C, so the handle never passes the last
    // child.
    if (walk.has_sub_container()) {
        walk.level_down_2();
        while (walk.valid()) {
            seen.emplace_back(walk.get_name());
            if (!walk.has_next()) break;
            walk.next();
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"B", "C"}));
    CONTAINER top(a);
    // Moving past the edge returns 0 and empties the handle: up from A, or next from C; up from D
    // returns 1 and lands on C.
    EXPECT_EQ(top.level_up_2(), 0);
    EXPECT_EQ(top.id(), KESTRA_NO_ID);
    CONTAINER last(c);
    EXPECT_EQ(last.next(), 0);
    EXPECT_EQ(last.id(), KESTRA_NO_ID);
    CONTAINER child(d);
    EXPECT_EQ(child.level_up(), 1);
    EXPECT_EQ(child.id(), c);
    int32_t index = -5;
    // B comes first under A, so C's local index is 1.
    EXPECT_TRUE(CONTAINER(c).get_local_index(index));
    EXPECT_EQ(index, 1);
    CONTAINER out;
    // D is A's grandchild, so the name search goes below direct children; index 2 fails because A
    // has only two children.
    EXPECT_TRUE(CONTAINER(a).find_sub_container_by_name("D", out));
    EXPECT_EQ(out.id(), d);
    EXPECT_FALSE(CONTAINER(a).find_sub_container_by_name("Z", out));
    EXPECT_TRUE(CONTAINER(a).get_sub_container_by_index(0, out));
    EXPECT_EQ(out.id(), b);
    EXPECT_FALSE(CONTAINER(a).get_sub_container_by_index(2, out));
}

// At most max ids (the host is told the buffer's size), or up to and
// including the first -1.
TEST_F(WrappersTest, FunctionPlugins) {
    // A ends up with five functions: HostProbe and these four.
    std::vector<Id> ids = {fa};
    for (const char* p : {"HostProbeB", "HostProbeScene", "HostProbeGeom", "Unloaded"})
        ids.push_back(h->add_function(a, p));
    kestra_id out[10];
    std::fill(std::begin(out), std::end(out), 0u);
    // With max 3, exactly three ids are written and out[3] keeps its 0; with max 10, all five ids
    // are followed by a KESTRA_NO_ID terminator and out[6] stays 0.
    EXPECT_EQ(CONTAINER(a).get_function_plugins(out, 3), 1);
    EXPECT_EQ(std::vector<kestra_id>(out, out + 4), (std::vector<kestra_id>{ids[0], ids[1], ids[2], 0}));
    EXPECT_EQ(CONTAINER(a).get_function_plugins(out, 10), 1);
    EXPECT_EQ(std::vector<kestra_id>(out, out + 7),
              (std::vector<kestra_id>{ids[0], ids[1], ids[2], ids[3], ids[4], KESTRA_NO_ID, 0}));
    // The host itself never writes past the capacity it is given.
    kestra_id two[3] = {0, 0, 7};
    EXPECT_EQ(_api__container_get_function_plugins(a, two, 2), 1);
    EXPECT_EQ(two[2], 7u);
    EXPECT_EQ(CONTAINER().get_function_plugins(out, 3), 0);
}

TEST_F(WrappersTest, FormsNAndDAndVAndC) {
    CONTAINER ca(a);
    h->clear_logs();
    // The bool is forwarded as 1 or 0.
    ca.set_geometry_active(true);
    ca.set_geometry_active(false);
    FUNCTION f;
    EXPECT_EQ(ca.get_function(f, "HostProbe"), 1);
    EXPECT_EQ(f.id(), fa);
    EXPECT_EQ(ca.get_function(f, "Nope"), 0);
    EXPECT_EQ(f.id(), KESTRA_NO_ID);
    bool inside = true;
    // A null out-pointer returns false without a host call; the log holds one mouse call.
    EXPECT_FALSE(ca.is_mouse_inside_container(nullptr));
    EXPECT_TRUE(ca.is_mouse_inside_container(&inside));
    EXPECT_FALSE(inside);
    ca.local_pos_to_screen_pos(VERTEX(1, 2, 3));
    // Building the temporary CONTAINER(b) logs its own lookup before the copy call.
    ca.copy(CONTAINER(b), 3);
    EXPECT_EQ(host_calls(), (std::vector<std::string>{
                                "_api__container_set_geometry_active(" + n(a) + ",1)",
                                "_api__container_set_geometry_active(" + n(a) + ",0)",
                                "_api__container_get_function(" + n(a) + ",HostProbe)",
                                "_api__container_get_function(" + n(a) + ",Nope)",
                                "_api__is_mouse_inside_container()",
                                "_api__container_local_pos_to_screen_pos()",
                                "_api__get_objectid_from_objectid(" + n(b) + ")",
                                "_api__container_copy(" + n(a) + "," + n(b) + ",3)",
                            }));
    EXPECT_FALSE(h->container(a)->geometry_active);
}

TEST_F(WrappersTest, Arrays) {
    // Growing keeps the old entries and fills new ones with KESTRA_NO_ID. Shrinking, or reserving
    // less than the capacity, keeps the capacity; clear frees the storage and leaves data null.
    ARRAY<kestra_id> ids;
    ids.clear();  // nothing to free
    EXPECT_EQ(ids.size(), 0u);
    ids.resize(2);
    ids[0] = 1;
    ids[1] = 2;
    ids.resize(5);
    EXPECT_EQ(ids[0], 1u);
    EXPECT_EQ(ids[1], 2u);
    for (int i = 2; i < 5; ++i) EXPECT_EQ(ids[i], KESTRA_NO_ID);
    uint64_t cap = ids.capacity();
    ids.resize(1);
    EXPECT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids.capacity(), cap);
    ids.reserve(2);
    EXPECT_EQ(ids.capacity(), cap);
    ARRAY<kestra_id> copy = ids;
    EXPECT_EQ(copy.size(), 1u);
    EXPECT_EQ(copy[0], 1u);
    ids.clear();
    EXPECT_EQ(ids.data(), nullptr);
    EXPECT_EQ(ids.capacity(), 0u);
    // A failed channel query leaves the array empty.
    ARRAY<kestra_id> channels;
    // The size of 3 shows that the failed query empties the array, not merely that it was empty
    // before.
    channels.resize(3);
    EXPECT_EQ(CONTAINER().get_animation_channels(channels, 0), 0);  // no such object
    EXPECT_EQ(channels.size(), 0u);
}

TEST_F(WrappersTest, Scenes) {
    SCENE scene;
    {
        // enter makes fa the running plug-in until the block ends, so get_local_scene resolves to
        // fa's scene s.
        auto ctx = h->enter(fa);
        scene.get_local_scene();
    }
    EXPECT_EQ(scene.id(), s);
    CONTAINER root;
    EXPECT_EQ(scene.get_root(root), 1);
    EXPECT_EQ(root.id(), a);
    EXPECT_STREQ(scene.get_name(), "Show/Wrap");
    // Ensuring a scene function twice leaves one.
    for (int i = 0; i < 2; ++i) {
        FUNCTION f;
        scene.get_function(f, "HostProbeScene");
        if (!f.valid()) scene.create_function("BUILT_IN*FUNCTION*HostProbeScene");
    }
    EXPECT_EQ(h->scene(s)->functions.size(), 1u);
    kestra_id map = 77;
    EXPECT_TRUE(scene.get_shared_script_memory(map));
    EXPECT_EQ(map, h->shared_memory(s));
    int32_t grid = 5;
    // With no grid the call returns -1 and also writes -1.
    EXPECT_EQ(scene.get_grid(grid), -1);
    EXPECT_EQ(grid, -1);
    CONTAINER edited(a);
    EXPECT_EQ(scene.get_edited_container(edited), KESTRA_NO_ID);
    SCENE none;
    // An empty scene returns 0 and leaves root untouched, still A.
    EXPECT_EQ(none.get_root(root), 0);
    EXPECT_EQ(root.id(), a);
    int64_t before = h->redraws(s);
    {
        auto ctx = h->enter(fa);
        // The static redraw acts on the scene of the running plug-in, adding one to its count.
        SCENE::redraw();
    }
    EXPECT_EQ(h->redraws(s), before + 1);
}

TEST_F(WrappersTest, Cameras) {
    // The context lasts the whole test, so camera numbers resolve in s. They count from 1:
    // CAMERA() is cameras[0] and CAMERA(3) is cameras[2].
    auto ctx = h->enter(fa);
    CAMERA render;
    CAMERA third(3);
    EXPECT_EQ(render.id(), h->scene(s)->cameras[0]);
    EXPECT_EQ(third.id(), h->scene(s)->cameras[2]);
    EXPECT_EQ(third.set_near_far(2.f, 500.f), 1);
    float nearp = 0, farp = 0;
    EXPECT_EQ(third.get_near_far(nearp, farp), 1);
    EXPECT_EQ(nearp, 2.f);
    EXPECT_EQ(farp, 500.f);
    // No camera 99 exists, so calls go to -1; each pair stops after its near call fails, as the
    // log holds only the near calls.
    CAMERA none(99);
    h->clear_logs();
    EXPECT_EQ(none.get_near_far(nearp, farp), 0);
    EXPECT_EQ(none.set_near_far(1.f, 2.f), 0);
    EXPECT_EQ(host_calls(), (std::vector<std::string>{"_api__camera_get_near(-1)", "_api__camera_set_near(-1,1)"}));
    float pan = 0;
    third.set_pan(12.5f);
    third.get_pan(&pan);
    EXPECT_EQ(pan, 12.5f);
}

TEST_F(WrappersTest, FunctionsAndInstances) {
    FUNCTION f;
    CONTAINER(a).get_function(f, "HostProbe");
    void* block = nullptr;
    EXPECT_EQ(f.get_dataptr(&block), 1);
    uint64_t reply = 0;
    // UDAT answers with the same block address that get_dataptr gave.
    f.dispatcher(KESTRA_CODE('U', 'D', 'A', 'T'), uint64_t(0), &reply);
    EXPECT_EQ(reply, reinterpret_cast<uint64_t>(block));
    EXPECT_EQ(f.get_type(), 2);

    Param count;
    // The parameter reads 3 from the host; set_params then writes 8, which the host reports back
    // as text.
    EXPECT_EQ(f.get_params(count), 1);
    EXPECT_EQ(count.value, 3);
    count.value = 8;
    EXPECT_EQ(f.set_params(count), 1);
    EXPECT_EQ(h->param(fa, "Count"), "8");
    Param invalid;
    invalid.result = 0;
    invalid.value = 5;
    h->clear_logs();
    // For an invalid binding, get_params resets it and returns 0, and neither call reaches the
    // host.
    EXPECT_EQ(f.get_params(invalid), 0);
    EXPECT_TRUE(invalid.reset);
    EXPECT_EQ(f.set_params(invalid), 0);
    EXPECT_TRUE(host_calls().empty());

    PLUGIN_INSTANCE pi;
    {
        auto ctx = h->enter(fa);
        pi.get_local();
    }
    EXPECT_EQ(pi.id(), fa);
    Param again;
    // The template arguments name the binding type and the wrapper the call goes through.
    EXPECT_EQ((pi.get_params<Param, FUNCTION>(again)), 1);
    EXPECT_EQ(again.value, 8);
    PLUGIN_INSTANCE nothing;
    EXPECT_EQ((nothing.get_params<Param, FUNCTION>(again)), 0);
    kestra_id hit = 5;
    // Returns 0 and leaves hit unchanged.
    EXPECT_EQ(pi.HitContainer(hit), 0);
    EXPECT_EQ(hit, 5u);
}

TEST_F(WrappersTest, HostStaticsAndTraces) {
    TRACE trace;
    // An empty TRACE holds 0, not KESTRA_NO_ID, and valid() asks the host without an argument.
    EXPECT_EQ(trace.id(), 0u);
    h->clear_logs();
    EXPECT_FALSE(trace.valid());
    EXPECT_EQ(host_calls(), (std::vector<std::string>{"_api__trace_get_valid()"}));
    TRACE out(9);
    // A failed lookup leaves out as it was.
    EXPECT_FALSE(HOST::get_trace(1234, out));
    EXPECT_EQ(out.id(), 9u);
    kestra_id map = 3;
    EXPECT_TRUE(HOST::get_global_shared_script_memory(map));
    EXPECT_EQ(map, h->global_shared_memory());
    int32_t source = 4;
    // These failed getters overwrite their outputs with 0.
    EXPECT_FALSE(trace.get_source(source));
    EXPECT_EQ(source, 0);
    TOUCH touch(1, 2);
    int32_t event = 9;
    EXPECT_FALSE(touch.get_event(event));
    EXPECT_EQ(event, 0);

    const char* answer = nullptr;
    // The answer is A's "#id" form, which the CONTAINER string constructor accepts.
    ASSERT_EQ(HOST::send_command("1 A GET_OBJECT", &answer), 1);
    EXPECT_EQ(std::string(answer), "#" + n(a));
    EXPECT_TRUE(CONTAINER(answer).valid());
    EXPECT_EQ(HOST::get_is_on_air(), 1);
}

}  // namespace
