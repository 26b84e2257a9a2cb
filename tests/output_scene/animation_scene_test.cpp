// A director started by a datagram, run by kestra-host with a clock that
// steps 20 ms a frame: its time moves on frame by frame and stops at its end,
// and its channels' values between keyframes reach the container's alpha and
// position and its functions' parameters (FeedAnim passes its value on to a
// pool field that a FeedText shows); a keyframe written later moves the value
// the stopped director holds.
#include <fstream>
#include <string>
#include <utility>

#include "test_support/host_process.h"
#include "test_support/reserved_port.h"

namespace {

std::string sceneText(int port) {
    return R"({ "scene": "Test/Animation",
  "functions": [ { "plugin": "Fontis", "params": { "EnableUDP": true, "UDPPort": )" +
           std::to_string(port) + R"( } } ],
  "containers": [
    { "name": "Logo", "parts": [ "ALPHA" ],
      "functions": [ { "plugin": "FeedDirector", "params": { "FieldName": "intro" } },
                     { "plugin": "FeedKeyFrame", "params": { "FieldName": "peak", "Keyframe": "out" } } ] },
    { "name": "Gauge", "geometry": { "type": "TEXT", "params": { "text": "" } },
      "functions": [ { "plugin": "FeedAnim", "params": { "FieldName": "level", "AnimType": 1 } },
                     { "plugin": "FeedText", "params": { "FieldName": "level" } } ] },
    { "name": "Count", "geometry": { "type": "TEXT", "params": { "text": "" } },
      "functions": [ { "plugin": "FeedAnim", "params": { "FieldName": "count", "AnimType": 0 } },
                     { "plugin": "FeedText", "params": { "FieldName": "count" } } ] },
    { "name": "Switch",
      "functions": [ { "plugin": "FeedDirector", "params": { "FieldName": "unused", "UseContainer": false } } ] },
    { "name": "Mover" },
    { "name": "Quiet", "parts": [ "ALPHA" ] } ],
  "directors": [
    { "name": "Intro", "start": 0, "end": 0.2,
      "channels": [
        { "name": "Fade", "container": "Logo", "animates": "alpha",
          "keyframes": [ { "name": "in", "time": 0, "value": 0 }, { "name": "out", "time": 0.1, "value": 100 } ] },
        { "name": "Level", "container": "Gauge", "animates": "FeedAnim.FloatValue",
          "keyframes": [ { "name": "low", "time": 0, "value": 0 }, { "name": "high", "time": 0.2, "value": 1 } ] },
        { "name": "Count", "container": "Count", "animates": "FeedAnim.IntValue",
          "keyframes": [ { "name": "a", "type": "int", "time": 0, "value": 0 },
                         { "name": "b", "type": "int", "time": 0.1, "value": 3 } ] },
        { "name": "Switch", "container": "Switch", "animates": "FeedDirector.UseContainer",
          "keyframes": [ { "name": "off", "type": "bool", "time": 0, "value": false },
                         { "name": "on", "type": "bool", "time": 0.1, "value": true } ] },
        { "name": "Move", "container": "Mover", "animates": "position",
          "keyframes": [ { "name": "from", "type": "xyz", "time": 0, "value": [ 0, 0, 0 ] },
                         { "name": "to", "type": "xyz", "time": 0.1, "value": [ 10, 20, -5 ] } ] } ] },
    { "name": "Still", "start": 0, "end": 1,
      "channels": [
        { "name": "Fade", "container": "Quiet", "animates": "alpha",
          "keyframes": [ { "name": "in", "time": 0, "value": 0 }, { "name": "out", "time": 1, "value": 50 } ] } ] } ] }
)";
}

using fontis_test::frameOf;

std::string atFrame(long frame, const std::string& change) {
    return "[frame " + std::to_string(frame) + "] " + change + "\n";
}

TEST(AnimationScene, ADirectorStartedByADatagramRunsToItsEndAndItsChannelsAnimate) {
    const int port = test_support::reserveUdpPort();
    std::ofstream("scene.json") << sceneText(port);
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "scene.json", "--changes-only", "--fps", "50", "--plugins", FONTIS_PLUGIN_DIR}, {},
        {"KESTRA_HOST_CLOCK=1000+20"});
    ASSERT_TRUE(host.waitFor("loaded", 60)) << host.output;
    const std::string started = "scene: director Intro: \"time 0, stopped\" -> \"time 0, running\"";
    fontis_test::sendDatagram(port, "intro=START;");
    ASSERT_TRUE(host.waitFor(started, 60)) << host.output;
    const std::string stopped = "\"time 0.2, stopped\"";
    ASSERT_TRUE(host.waitFor(stopped, 60)) << host.output;
    // Ten frames after the end, counted by the frame a host command is
    // answered in.
    const long end = frameOf(host.output, stopped);
    for (long answeredIn = 0; answeredIn < end + 10;) {
        answeredIn = fontis_test::markAnsweredIn(host, port);
        ASSERT_GE(answeredIn, 0) << host.output;
    }
    // A keyframe written while the director stands at its end: the value it
    // holds follows.
    fontis_test::sendDatagram(port, "peak=60;");
    ASSERT_TRUE(host.waitFor("Logo: alpha: \"100\" -> \"60\"", 60)) << host.output;
    const std::string& out = host.output;
    const long k = frameOf(out, started);
    ASSERT_GT(k, 0) << out;

    // Nothing moved before the datagram; a director stopped from the start
    // changes nothing at all.
    EXPECT_EQ(frameOf(out, "Logo: alpha:"), k + 1) << out;
    EXPECT_EQ(out.find("Quiet: alpha:"), std::string::npos) << out;
    EXPECT_EQ(out.find("director Still:"), std::string::npos) << out;

    struct Step {
        long frame;  // after the start
        const char* change;
    };
    const Step steps[] = {
        {1, "scene: director Intro: \"time 0, running\" -> \"time 0.02, running\""},
        {2, "scene: director Intro: \"time 0.02, running\" -> \"time 0.04, running\""},
        {9, "scene: director Intro: \"time 0.16, running\" -> \"time 0.18, running\""},
        {10, "scene: director Intro: \"time 0.18, running\" -> \"time 0.2, stopped\""},
        // Alpha from 0 at 0 s to 100 at 0.1 s.
        {1, "Logo: alpha: \"100\" -> \"20\""},
        {2, "Logo: alpha: \"20\" -> \"40\""},
        {5, "Logo: alpha: \"80\" -> \"100\""},
        // A whole number rounded to the nearest: 0.6, 1.2, 1.8, 2.4, 3.
        {1, "Count: FeedAnim.IntValue: \"0\" -> \"1\""},
        {3, "Count: FeedAnim.IntValue: \"1\" -> \"2\""},
        {5, "Count: FeedAnim.IntValue: \"2\" -> \"3\""},
        // FeedAnim writes the value into its field in the same frame.
        {1, "Count: geometry TEXT.text: \"0\" -> \"1\""},
        {5, "Count: geometry TEXT.text: \"2\" -> \"3\""},
        {1, "Gauge: geometry TEXT.text: \"0.000000\" -> \"0.100000\""},
        {10, "Gauge: geometry TEXT.text: \"0.900000\" -> \"1.000000\""},
        // A boolean keeps the earlier keyframe's value up to the next keyframe.
        {5, "Switch: FeedDirector.UseContainer: \"0\" -> \"1\""},
        {1, "Mover: position: \"0 0 0\" -> \"2 4 -1\""},
        {5, "Mover: position: \"8 16 -4\" -> \"10 20 -5\""},
    };
    for (const Step& s : steps) EXPECT_NE(out.find(atFrame(k + s.frame, s.change)), std::string::npos) << s.change;
    // Between them nothing else: a 2.4 stays 2, the switch stays off, and the
    // stopped director's time and values stay as they are.
    const std::pair<const char*, size_t> counts[] = {{"scene: director Intro:", 11},
                                                     {"Count: FeedAnim.IntValue:", 3},
                                                     {"Switch: FeedDirector.UseContainer:", 1},
                                                     {"Logo: alpha:", 6}};
    for (const auto& [key, expected] : counts) {
        size_t lines = 0;
        for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1)) ++lines;
        EXPECT_EQ(lines, expected) << key << "\n" << out;
    }
}

}  // namespace
