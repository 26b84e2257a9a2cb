// Directors moved by the frames of the stand-in host, with the clock pinned
// and stepped 20 ms a frame: the reverse start, a time set on a stopped
// director, a continue and a stop; and what a scene file's channel animates,
// checked as the file is read and saved back.
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "host_test_support.h"
#include "kestra/host_api.h"
#include "test_support/host_process.h"

using namespace host_test;

namespace {

const char* const kScene = R"({ "scene": "Show/Frames",
  "containers": [ { "name": "A", "parts": [ "ALPHA" ] }, { "name": "B" } ],
  "directors": [
    { "name": "Intro", "start": 0, "end": 0.1,
      "channels": [
        { "name": "Fade", "container": "A", "animates": "alpha",
          "keyframes": [ { "name": "in", "time": 0, "value": 0 }, { "name": "out", "time": 0.1, "value": 50 } ] },
        { "name": "Turn", "container": "B", "animates": "rotation",
          "keyframes": [ { "name": "from", "type": "xyz", "time": 0, "value": [ 0, 0, 0 ] },
                         { "name": "to", "type": "xyz", "time": 0.1, "value": [ 0, 0, 90 ] } ] } ] } ] })";

class AnimationFrames : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        std::string error;
        scene = h->load_scene_text(kScene, &error);
        ASSERT_NE(scene, kestra::host::kNone) << error;
        ASSERT_EQ(h->scene(scene)->top.size(), 2u);
        a = h->scene(scene)->top[0];
        b = h->scene(scene)->top[1];
        d = _api__stage_find_director_by_name(h->stage(scene), "Intro");
        ASSERT_NE(d, kestra::host::kNone);
        h->pin_clock(0, clock);
        h->run_frames(1);  // the frame clock read once: the next step is 20 ms
    }
    void TearDown() override {
        h->unpin_clock();
        HostTest::TearDown();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock += 20;
            h->pin_clock(0, clock);
            h->run_frames(1);
        }
    }
    double time() const { return h->director(d)->time; }
    float alpha() const { return h->alpha(a)->value; }
    float turn() const { return (*h->transformation(b, kestra::host::kClassRotation))[2]; }

    Id scene = kestra::host::kNone, a = kestra::host::kNone, b = kestra::host::kNone, d = kestra::host::kNone;
    int64_t clock = 0;
};

TEST_F(AnimationFrames, TheReverseStartRunsFromTheEndBackToTheStart) {
    EXPECT_EQ(alpha(), 100);  // a director nothing moved leaves the values as they are
    _api__director_start_animation_rev(d);
    EXPECT_DOUBLE_EQ(time(), 0.1);
    frames(1);
    EXPECT_DOUBLE_EQ(time(), 0.08);
    EXPECT_FLOAT_EQ(alpha(), 40);
    EXPECT_FLOAT_EQ(turn(), 72);
    EXPECT_TRUE(h->director(d)->running);
    frames(4);
    EXPECT_DOUBLE_EQ(time(), 0);
    EXPECT_FALSE(h->director(d)->running);
    EXPECT_FLOAT_EQ(alpha(), 0);
    EXPECT_FLOAT_EQ(turn(), 0);
    frames(3);
    EXPECT_DOUBLE_EQ(time(), 0);
}

// Turned round at either end, a director runs back one step a frame instead
// of jumping to the other end.
TEST_F(AnimationFrames, ADirectorTurnedRoundRunsBackStepByStep) {
    _api__director_start_animation(d);
    frames(6);
    EXPECT_DOUBLE_EQ(time(), 0.1);
    EXPECT_FALSE(h->director(d)->running);
    _api__director_start_animation_rev(d);
    frames(1);
    EXPECT_DOUBLE_EQ(time(), 0.08);
    EXPECT_TRUE(h->director(d)->running);
    _api__director_stop_animation(d, 1);
    frames(1);
    _api__director_continue_animation(d);
    frames(1);
    EXPECT_DOUBLE_EQ(time(), 0.1);  // forwards again from 0.08
    _api__director_continue_animation_rev(d);
    frames(1);
    EXPECT_DOUBLE_EQ(time(), 0.08);
}

// Turned round while it runs, a director runs back from where it stands, one
// step a frame, to its start; turned round again it runs forwards from there.
TEST_F(AnimationFrames, ADirectorTurnedRoundWhileRunningRunsBackFromWhereItStands) {
    _api__director_start_animation(d);
    frames(3);
    EXPECT_DOUBLE_EQ(time(), 0.06);
    _api__director_continue_animation_rev(d);
    frames(1);
    EXPECT_DOUBLE_EQ(time(), 0.04);
    EXPECT_TRUE(h->director(d)->running);
    EXPECT_FLOAT_EQ(alpha(), 20);
    _api__director_continue_animation(d);
    frames(2);
    EXPECT_DOUBLE_EQ(time(), 0.08);
    _api__director_continue_animation_rev(d);
    frames(3);
    EXPECT_DOUBLE_EQ(time(), 0.02);
    EXPECT_TRUE(h->director(d)->running);
    frames(2);
    EXPECT_DOUBLE_EQ(time(), 0);
    EXPECT_FALSE(h->director(d)->running);
}

// The same in a run of kestra-host on the pinned clock: one HostProbeChange
// starts the director of "Logo" in frame 1, another turns it round in frame
// 4, when it stands at 0.06; it runs back to its start in three frames.
TEST(AnimationRun, ADirectorTurnedRoundWhileRunningRunsBackFromWhereItStands) {
    const std::string plugins = fontis_test::moduleFolder("probes", {FONTIS_PROBE_DIR "/HostProbeChange.so"});
    const std::string scene = (std::filesystem::current_path() / "turned_round.json").string();
    std::ofstream(scene) << R"({ "scene": "Test/TurnedRound", "containers": [
        { "name": "Logo", "parts": [ "ALPHA" ] },
        { "name": "S", "functions": [ { "plugin": "HostProbeChange",
            "params": { "Change": "start", "At": 1, "Target": "Logo" } } ] },
        { "name": "R", "functions": [ { "plugin": "HostProbeChange",
            "params": { "Change": "reverse", "At": 4, "Target": "Logo" } } ] } ],
      "directors": [ { "name": "Intro", "end": 0.1, "channels": [
        { "name": "Fade", "container": "Logo", "animates": "alpha",
          "keyframes": [ { "name": "in", "time": 0, "value": 0 }, { "name": "out", "time": 0.1, "value": 50 } ] } ] } ] })";
    const fontis_test::HostRun r = fontis_test::runToEnd(
        {KESTRA_HOST_PROGRAM, "run", scene, "--frames", "8", "--fps", "0", "--changes-only", "--plugins", plugins}, {},
        {"KESTRA_HOST_CLOCK=0+20"});
    ASSERT_EQ(r.status, 0) << r.output;
    std::string director, alpha;
    for (std::size_t at = 0, end; (end = r.output.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = r.output.substr(at, end - at);
        if (line.find("director Intro:") != std::string::npos) director += line + "\n";
        if (line.find("Logo: alpha:") != std::string::npos) alpha += line + "\n";
    }
    EXPECT_EQ(director,
              "[frame 1] scene: director Intro: \"time 0, stopped\" -> \"time 0, running\"\n"
              "[frame 2] scene: director Intro: \"time 0, running\" -> \"time 0.02, running\"\n"
              "[frame 3] scene: director Intro: \"time 0.02, running\" -> \"time 0.04, running\"\n"
              "[frame 4] scene: director Intro: \"time 0.04, running\" -> \"time 0.06, running backwards\"\n"
              "[frame 5] scene: director Intro: \"time 0.06, running backwards\" -> \"time 0.04, running backwards\"\n"
              "[frame 6] scene: director Intro: \"time 0.04, running backwards\" -> \"time 0.02, running backwards\"\n"
              "[frame 7] scene: director Intro: \"time 0.02, running backwards\" -> \"time 0, stopped\"\n")
        << r.output;
    EXPECT_NE(alpha.find("[frame 5] Logo: alpha: \"30\" -> \"20\"\n"), std::string::npos) << r.output;
}

TEST_F(AnimationFrames, ATimeSetOnAStoppedDirectorShowsItsValuesAtTheNextFrame) {
    _api__director_set_time(d, 0.05);
    EXPECT_EQ(alpha(), 100);
    frames(1);
    EXPECT_DOUBLE_EQ(time(), 0.05);  // stopped: the time stays
    EXPECT_FLOAT_EQ(alpha(), 25);
    EXPECT_FLOAT_EQ(turn(), 45);
    // A value changed by another stays until the animation moves again.
    kestra_id part = KESTRA_NO_ID;
    ASSERT_EQ(_api__container_get_alpha(a, &part), 1);
    _api__set_alpha(part, 70);
    frames(2);
    EXPECT_FLOAT_EQ(alpha(), 70);
    _api__director_set_time(d, 0.1);
    frames(1);
    EXPECT_FLOAT_EQ(alpha(), 50);
    // A keyframe changed: the value the director holds follows.
    kestra_id out = KESTRA_NO_ID;
    ASSERT_EQ(_api__channel_search_keyframe(h->director(d)->channels[0], "$out", &out), 1);
    _api__keyframe_float_set(out, 30);
    frames(1);
    EXPECT_FLOAT_EQ(alpha(), 30);
}

TEST_F(AnimationFrames, ADirectorNothingMovedLeavesTheSceneAsMade) {
    kestra_id in = KESTRA_NO_ID;
    ASSERT_EQ(_api__channel_search_keyframe(h->director(d)->channels[0], "$in", &in), 1);
    _api__keyframe_float_set(in, 10);
    _api__director_set_time(d, 0);  // its start: still where it was made
    frames(3);
    EXPECT_EQ(alpha(), 100);
    EXPECT_EQ(turn(), 0);
}

TEST_F(AnimationFrames, ContinueRunsOnFromWhereTheDirectorStandsAndStopHoldsIt) {
    _api__director_start_animation(d);
    frames(2);
    EXPECT_DOUBLE_EQ(time(), 0.04);
    _api__director_stop_animation(d, 1);
    frames(3);
    EXPECT_DOUBLE_EQ(time(), 0.04);
    EXPECT_FLOAT_EQ(alpha(), 20);
    _api__director_continue_animation(d);
    frames(1);
    EXPECT_DOUBLE_EQ(time(), 0.06);
    EXPECT_FLOAT_EQ(alpha(), 30);
    // A time set while it runs: it runs on from there.
    _api__director_set_time(d, 0.01);
    frames(1);
    EXPECT_DOUBLE_EQ(time(), 0.03);
    frames(10);
    EXPECT_DOUBLE_EQ(time(), 0.1);
    EXPECT_FALSE(h->director(d)->running);
    EXPECT_FLOAT_EQ(alpha(), 50);
}

// A copy of a container carries its channels with what each animates: the
// director moves the copy's rotation as it moves the original's.
TEST_F(AnimationFrames, ACopiedContainersChannelsAnimateWhatTheOriginalsDo) {
    ASSERT_EQ(_api__container_copy(b, a, 3), 1);
    ASSERT_EQ(h->container(a)->children.size(), 1u);
    const Id copy = h->container(a)->children[0];
    ASSERT_EQ(h->director(d)->channels.size(), 3u);
    const kestra::host::ChannelRecord* made = h->channel(h->director(d)->channels[2]);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->container, copy);
    EXPECT_EQ(made->animates, "rotation");
    _api__director_set_time(d, 0.05);
    frames(1);
    EXPECT_FLOAT_EQ((*h->transformation(copy, kestra::host::kClassRotation))[2], 45);
}

// A scene with a container "P" holding an alpha and a probe function and a
// director whose one channel on "P" animates `animates` with `keyframes`.
std::string channelScene(const std::string& animates, const std::string& keyframes) {
    return R"({ "scene": "Show/Animates",
  "containers": [ { "name": "P", "parts": [ "ALPHA" ], "functions": [ { "plugin": "HostProbe" } ] } ],
  "directors": [ { "name": "D", "end": 1, "channels": [
    { "name": "C", "container": "P", "animates": )" +
           animates + R"(, "keyframes": [ )" + keyframes + R"( ] } ] } ] })";
}

TEST_F(HostTest, ChannelAnimatesIsCheckedAgainstTheContainerAndItsKeyframes) {
    const std::string number = R"({ "name": "k", "time": 0, "value": 1 })";
    const std::string xyz = R"({ "name": "k", "type": "xyz", "time": 0, "value": [ 1, 2, 3 ] })";
    const std::string flag = R"({ "name": "k", "type": "bool", "time": 0, "value": true })";
    struct Case {
        std::string animates, keyframes, error;
    };
    const std::string at = "scene: directors[0].channels[0].";
    const Case cases[] = {
        {"3", number, at + "animates: must be a text"},
        {R"("glow")", number,
         at + "animates: \"glow\" is not alpha, position, rotation, scaling, center or Plugin.Parameter (a parameter "
              "of a function of the container)"},
        {R"("HostProbeB.count")", number,
         at + "animates: the container \"P\" has no function of plug-in \"HostProbeB\""},
        {R"("HostProbe.Nope")", number, at + "animates: plug-in HostProbe has no parameter \"Nope\""},
        {R"("HostProbe.Label")", number, at + "animates: \"Label\" of HostProbe is not a number or a boolean"},
        {R"("HostProbe.Tint")", number, at + "animates: \"Tint\" of HostProbe is not a number or a boolean"},
        {R"("alpha")", xyz, at + "keyframes[0].type: \"xyz\" does not fit what the channel animates (\"alpha\")"},
        {R"("alpha")", flag, at + "keyframes[0].type: \"bool\" does not fit what the channel animates (\"alpha\")"},
        {R"("position")", number,
         at + "keyframes[0].type: \"float\" does not fit what the channel animates (\"position\")"},
        {R"("HostProbe.Ratio")", xyz,
         at + "keyframes[0].type: \"xyz\" does not fit what the channel animates (\"HostProbe.Ratio\")"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(h->load_scene_text(channelScene(c.animates, c.keyframes), &error), kestra::host::kNone) << c.animates;
        EXPECT_EQ(error, c.error) << c.animates;
        EXPECT_TRUE(h->scenes().empty());
    }
    // What fits loads and is saved back.
    for (const auto& [animates, keyframes] :
         {std::pair{std::string(R"("HostProbe.Ratio")"), number},
          std::pair{std::string(R"("HostProbe.LogFrames")"), flag}, std::pair{std::string(R"("scaling")"), xyz}}) {
        std::string error;
        const Id s = h->load_scene_text(channelScene(animates, keyframes), &error);
        ASSERT_NE(s, kestra::host::kNone) << error;
        EXPECT_NE(h->save_scene_text(s).find("\"animates\": " + animates), std::string::npos) << h->save_scene_text(s);
        h->unload_scene(s);
    }
}

}  // namespace
