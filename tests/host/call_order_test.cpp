// The frame loop's cached order of calls follows every structural change:
// containers, geometries and instances created and deleted, scenes loaded
// and unloaded, instances switched on and off, through the test API and
// through the host functions; also when a change comes in the middle of a
// frame of kestra-host.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host_test_support.h"
#include "kestra/host_api.h"
#include "test_support/host_process.h"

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

// ---- changes in the middle of a frame, through kestra-host ----

namespace fs = std::filesystem;

// The containers whose HostProbeChange each frame of the run called, in the
// order called.
std::map<int, std::vector<std::string>> frame_calls(const std::string& output) {
    std::map<int, std::vector<std::string>> out;
    const std::string mark = " console: HostProbeChange FRAME ";
    for (std::size_t at = output.find(mark); at != std::string::npos; at = output.find(mark, at + 1)) {
        const std::size_t line = output.rfind('\n', at) + 1;  // npos + 1 is 0
        int frame = -1;
        if (std::sscanf(output.c_str() + line, "[frame %d]", &frame) != 1) continue;
        const std::size_t name = output.find(" cont=", at) + 6;
        out[frame].push_back(output.substr(name, output.find('\n', name) - name));
    }
    return out;
}

// The scene's first instance is switched off; A changes the scene in its call
// of frame 2, after the frame passed that first instance. Every instance
// switched on is called exactly once a frame: the calls after the change
// resume behind A, not again at A; what the change creates or switches on
// joins where the frame has not passed yet, or at the next frame.
TEST(CallOrderRun, AChangeDuringAFrameAfterAnInstanceSwitchedOff) {
    using Calls = std::vector<std::string>;
    struct Case {
        const char* change;
        const char* target;
        Calls frame2, frame3;
    };
    const Case cases[] = {
        {"create", "D", {"A", "B", "C"}, {"A", "B", "C", "D"}},
        {"delete", "C", {"A", "B"}, {"A", "B"}},
        {"off", "B", {"A", "C"}, {"A", "C"}},
        {"on", "Off", {"A", "B", "C"}, {"Off", "A", "B", "C"}},
        {"on", "C", {"A", "B", "C"}, {"A", "B", "C"}},  // on already
    };
    const std::string plugins = fontis_test::moduleFolder("probes", {FONTIS_PROBE_DIR "/HostProbeChange.so"});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.change) + " " + c.target);
        const fs::path scene = fs::current_path() / "resume.json";
        std::ofstream(scene) << R"({ "scene": "Show/Resume", "containers": [
            { "name": "Off", "functions": [ { "plugin": "HostProbeChange", "params": { "Active": false } } ] },
            { "name": "A", "functions": [ { "plugin": "HostProbeChange",
                "params": { "Change": ")"
                             << c.change << R"(", "At": 2, "Target": ")" << c.target << R"(" } } ] },
            { "name": "B", "functions": [ { "plugin": "HostProbeChange" } ] },
            { "name": "C", "functions": [ { "plugin": "HostProbeChange" } ] },
            { "name": "D" } ] })";
        const fontis_test::HostRun r =
            fontis_test::runToEnd({KESTRA_HOST_PROGRAM, "run", scene.string(), "--frames", "3", "--fps", "0",
                                   "--changes-only", "--plugins", plugins});
        ASSERT_EQ(r.status, 0) << r.output;
        const auto calls = frame_calls(r.output);
        EXPECT_EQ(calls.size(), 3u) << r.output;
        EXPECT_EQ(calls.count(1) ? calls.at(1) : Calls{}, (Calls{"A", "B", "C"})) << r.output;
        EXPECT_EQ(calls.count(2) ? calls.at(2) : Calls{}, c.frame2) << r.output;
        EXPECT_EQ(calls.count(3) ? calls.at(3) : Calls{}, c.frame3) << r.output;
    }
}

}  // namespace
