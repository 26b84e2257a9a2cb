// A plug-in whose handler has no per-frame work: once its instance is ready
// the frame passes over it without reaching the handler, and still the
// instance is made ready, bound, traversed with its scene and told of its
// field's changes. FrameProbeIdle declares such a handler class while its
// handler records every perFrame that reaches it anyway; FrameProbe, whose
// handler works per frame, shows the frames that ran.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "frame_test_support.h"
#include "kestra/plugin_abi.h"
#include "test_support/host_process.h"
#include "test_support/reserved_port.h"

using namespace frame_test;

namespace {

namespace fs = std::filesystem;

class FrameIdle : public FrameTest {
protected:
    void SetUp() override {
        test_support::loadModules(FRAME_PROBE_DIR, {"FrameProbeIdle"});
        FrameTest::SetUp();
    }
    static std::size_t count(const std::string& plugin, const std::string& operation) {
        std::size_t n = 0;
        for (const Record& r : records(operation)) n += r.plugin == plugin ? 1 : 0;
        return n;
    }
};

// Made in the editor without a field: the first frame makes the instance
// ready through the whole per-frame path; after that frames pass it over,
// while the field it is given and the writes to that field still reach it.
TEST_F(FrameIdle, AReadyInstanceIsPassedOverYetHearsItsField) {
    const Id scene = h->create_scene("Show/Idle");
    const Id c = h->add_container(scene, "C");
    const Id idle = h->add_function(c, "FrameProbeIdle");
    const Id busy = probe(h->add_container(scene, "D"), "score");
    h->clear_console();
    h->run_frames(1);
    ASSERT_EQ(blockOf(idle)->Magic, kInstanceReady);
    ASSERT_NE(handlerOf(idle), nullptr);
    EXPECT_EQ(count("FrameProbeIdle", "onFunctionInit"), 1u);
    EXPECT_EQ(count("FrameProbeIdle", "perFrame"), 1u);  // the frame that made it ready
    setParam(idle, "FieldName", "score");

    h->clear_console();
    h->run_frames(5);
    EXPECT_EQ(count("FrameProbeIdle", "perFrame"), 0u);
    EXPECT_EQ(count("FrameProbe", "perFrame"), 5u);
    IDataHandlerImpl::getFontis(static_cast<int>(scene), false)->parseCommand("score=7", 0);
    h->run_frames(1);
    std::vector<std::string> heard;
    for (const Record& r : records("onDataChange")) heard.push_back(r.plugin + " " + r.container + " " + r.details);
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"FrameProbe D score=7", "FrameProbeIdle C score=7"}));
    EXPECT_EQ(count("FrameProbeIdle", "perFrame"), 0u);
    (void)busy;
}

// A scene waiting for its traversal is traversed by the next frame also
// when it holds only instances without per-frame work ('INIT' loads one
// again and marks its scene); the frame after passes them over again.
TEST_F(FrameIdle, AWaitingSceneIsTraversedThroughAnIdleInstance) {
    std::string error;
    const Id scene = h->load_scene_text(R"({ "scene": "Show/IdleOnly", "containers": [
        { "name": "A", "functions": [ { "plugin": "FrameProbeIdle", "params": { "FieldName": "a" } } ] },
        { "name": "B", "functions": [ { "plugin": "FrameProbeIdle", "params": { "FieldName": "b" } } ] } ] })",
                                        &error);
    ASSERT_NE(scene, kestra::host::kNone) << error;
    const Id a = h->function(h->find_container(scene, "A"), "FrameProbeIdle");
    h->run_frames(1);
    h->clear_console();
    h->dispatch(a, KESTRA_CODE('I', 'N', 'I', 'T'), 0);
    EXPECT_EQ(count("FrameProbeIdle", "onLoad"), 1u);  // loadInstance
    h->clear_console();
    h->run_frames(1);
    EXPECT_EQ(count("FrameProbeIdle", "onLoad"), 2u);  // the traversal, once per instance
    h->clear_console();
    h->run_frames(2);
    EXPECT_EQ(count("FrameProbeIdle", "onLoad"), 0u);
    EXPECT_EQ(count("FrameProbeIdle", "perFrame"), 0u);
}

// ---- through kestra-host, with the pool plug-in and its UDP listener ----

TEST(FrameIdleRun, AnIdleInstanceHearsItsFieldOverUdpWithoutPerFrameCalls) {
    const int port = test_support::reserveUdpPort();
    ASSERT_GT(port, 0);
    const fs::path scene = fs::current_path() / "idle.json";
    std::ofstream(scene) << R"({ "scene": "Show/IdleRun",
        "functions": [ { "plugin": "Fontis",
            "params": { "EnableUDP": true, "UDPHost": "127.0.0.1", "UDPPort": )"
                         << port << R"( } } ],
        "containers": [
            { "name": "Idle", "functions": [ { "plugin": "FrameProbeIdle", "params": { "FieldName": "score" } } ] },
            { "name": "Busy", "functions": [ { "plugin": "FrameProbe", "params": { "FieldName": "score" } } ] } ] })";
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", scene.string(), "--fps", "50", "--frames", "100000", "--changes-only", "--plugins",
         fontis_test::moduleFolder("plugins", {FONTIS_PLUGIN_DIR "/Fontis.so", FRAME_PROBE_DIR "/FrameProbeIdle.so",
                                               FRAME_PROBE_DIR "/FrameProbe.so"})});
    ASSERT_TRUE(host.waitFor("scene \"Show/IdleRun\" loaded", 60)) << host.output;
    fontis_test::sendDatagram(port, "score=7");
    ASSERT_TRUE(host.waitFor("FrameProbeIdle onDataChange", 60)) << host.output;
    // Frames go on: the busy probe's perFrame of ten more frames.
    const std::size_t seen = host.output.size();
    for (int reads = 0;
         reads < 1200 && fontis_test::occurrences(host.output.substr(seen), "console: FrameProbe perFrame") < 10;
         ++reads)
        host.readFor(50);
    const std::string& out = host.output;
    const std::size_t heard = out.find("FrameProbeIdle onDataChange");
    EXPECT_NE(out.find("score=7", heard), std::string::npos) << out;
    EXPECT_NE(out.find("FrameProbe onDataChange"), std::string::npos) << out;
    EXPECT_EQ(fontis_test::occurrences(out, "FrameProbeIdle perFrame"), 0u) << out;
    EXPECT_GE(fontis_test::occurrences(out, "console: FrameProbe perFrame"), 10u) << out;
}

}  // namespace
