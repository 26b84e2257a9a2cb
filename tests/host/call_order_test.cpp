// The frame loop's cached order of calls follows every structural change:
// containers, geometries and instances created and deleted, scenes loaded
// and unloaded, instances switched on and off, through the test API and
// through the host functions.
#include <functional>
#include <string>
#include <vector>

#include "host_test_support.h"
#include "kestra/host_api.h"

using namespace host_test;

namespace {

using kestra::host::kNone;

class CallOrderTest : public HostTest {
protected:
    // The order worked out afresh from the tree: scene functions, then per
    // container in pre-order its geometry plug-in and its functions.
    std::vector<Id> expected(Id scene) const {
        std::vector<Id> out;
        const auto* sc = h->scene(scene);
        if (!sc) return out;
        out = sc->functions;
        std::function<void(Id)> walk = [&](Id id) {
            const auto* c = h->container(id);
            if (!c) return;
            if (const auto* g = h->geometry(c->geometry))
                if (g->instance != kNone) out.push_back(g->instance);
            out.insert(out.end(), c->functions.begin(), c->functions.end());
            for (Id child : c->children) walk(child);
        };
        for (Id top : sc->top) walk(top);
        return out;
    }
    // The instances that one frame calls, in the order called.
    std::vector<Id> framed() {
        h->clear_console();
        h->run_frames(1);
        std::vector<Id> out;
        for (const auto& l : calls("EXEC_PER_FIELD")) {
            const auto at = l.find(" inst=");
            out.push_back(Id(std::stoi(l.substr(at + 6))));
        }
        return out;
    }
    void expectFollowed(const char* step) {
        std::vector<Id> all;
        for (Id s : h->scenes()) {
            const std::vector<Id> order = expected(s);
            EXPECT_EQ(h->instances(s), order) << step;
            all.insert(all.end(), order.begin(), order.end());
        }
        EXPECT_EQ(framed(), all) << step;
    }
};

TEST_F(CallOrderTest, OrderFollowsEveryStructuralChange) {
    const Id scene = h->create_scene("Show/Order");
    const Id a = h->add_container(scene, "A");
    const Id b = h->add_container(scene, "B");
    h->add_function(a, "HostProbe");
    expectFollowed("first containers");
    // Each step changes the tree after the order was used by a frame.
    const Id a1 = h->add_container(a, "A1");
    expectFollowed("child container in the middle");
    h->add_function(a1, "HostProbeB");
    h->add_function(b, "HostProbe");
    expectFollowed("functions added");
    h->add_function(scene, "HostProbeScene");
    expectFollowed("scene function added");
    h->set_geometry(a1, "HostProbeGeom");
    expectFollowed("geometry plug-in");
    h->set_geometry(a1, "TEXT");
    expectFollowed("geometry replaced by a built-in one");
    h->set_geometry(b, "HostProbeGeom");
    expectFollowed("geometry plug-in on another container");
    h->delete_function(h->function(a, "HostProbe"));
    expectFollowed("function deleted");
    const Id a0 = h->add_container(a, "A0");
    h->add_function(a0, "HostProbe");
    expectFollowed("second child");
    h->delete_container(a1);
    expectFollowed("container with its functions deleted");
    std::string error;
    const Id other = h->load_scene_text(R"({ "scene": "Show/Other",
        "functions": [ { "plugin": "HostProbeScene" } ],
        "containers": [ { "name": "X", "functions": [ { "plugin": "HostProbe" } ],
                          "children": [ { "name": "Y", "geometry": { "type": "HostProbeGeom" } } ] } ] })",
                                        &error);
    ASSERT_NE(other, kNone) << error;
    expectFollowed("scene loaded");
    h->unload_scene(scene);
    expectFollowed("scene unloaded");
    h->delete_container(h->find_container(other, "X"));
    expectFollowed("last container deleted");
}

TEST_F(CallOrderTest, ChangesThroughTheHostFunctionsAreFollowed) {
    const Id scene = h->create_scene("Show/Live");
    const Id a = h->add_container(scene, "A");
    const Id b = h->add_container(scene, "B");
    const Id fa = h->add_function(a, "HostProbe");
    const Id fb = h->add_function(b, "HostProbe");
    expectFollowed("before");
    // A plug-in's host call deletes a container; another is added.
    ASSERT_EQ(_api__container_delete(b), 1);
    const Id c = h->add_container(scene, "C");
    const Id fc = h->add_function(c, "HostProbe");
    EXPECT_EQ(framed(), (std::vector<Id>{fa, fc}));
    EXPECT_FALSE(h->valid(fb));
    expectFollowed("after");
}

TEST_F(CallOrderTest, InstancesSwitchedOnAndOffAreFollowed) {
    const Id scene = h->create_scene("Show/Switch");
    std::vector<Id> f;
    for (const char* name : {"A", "B", "C", "D"})
        f.push_back(h->add_function(h->add_container(scene, name), "HostProbe"));
    // Between frames.
    _api__function_set_active(f[1], 0);
    _api__function_set_active(f[3], 0);
    EXPECT_EQ(framed(), (std::vector<Id>{f[0], f[2]}));
    _api__function_set_active(f[1], 1);
    _api__function_set_active(f[2], 1);  // already on
    EXPECT_EQ(framed(), (std::vector<Id>{f[0], f[1], f[2]}));
    EXPECT_EQ(h->instances(scene), f);  // the order still lists every instance

    // During a frame: the first instance's host command switches a later one
    // off and another on, which this very frame follows.
    struct Restore {
        StandIn* h;
        ~Restore() { h->set_command_failure(nullptr); }
    } restore{h};
    bool switched = false;
    h->set_command_failure([&](const std::string&) {
        if (!switched) {
            _api__function_set_active(f[2], 0);
            _api__function_set_active(f[3], 1);
            switched = true;
        }
        return false;
    });
    std::string error;
    ASSERT_TRUE(h->set_param(f[0], "Step", "1", &error)) << error;
    EXPECT_EQ(framed(), (std::vector<Id>{f[0], f[1], f[3]}));
    EXPECT_TRUE(switched);
    EXPECT_EQ(framed(), (std::vector<Id>{f[0], f[1], f[3]}));
}

}  // namespace
