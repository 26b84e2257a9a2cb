// A match clock as the scoreboard builds it (FeedTimer sets `tick` every
// second, FeedCounter counts the ticks, FeedText shows the count), run by
// kestra-host on a pinned clock: a minute of frames gives sixty seconds at
// any frame rate, and a sender that keeps repeating "run" (through
// FeedParameter, or as a bare host command) does not hold the clock back.
#include <chrono>
#include <fstream>
#include <ostream>
#include <regex>
#include <string>

#include "test_support/host_process.h"
#include "test_support/reserved_port.h"

namespace {

// The clock's container; `extra` adds functions after the three.
std::string clockScene(const std::string& sceneFunctions, bool enabled, const std::string& extra = {}) {
    return R"({ "scene": "Test/MatchClock",
  "functions": [ )" +
           sceneFunctions + R"( ],
  "containers": [
    { "name": "Clock", "geometry": { "type": "TEXT", "params": { "text": "" } },
      "functions": [
        { "plugin": "FeedTimer", "params": { "Action": "tick=1", "interval": 1000, "enabled": )" +
           (enabled ? "true" : "false") + R"( } },
        { "plugin": "FeedCounter", "params": { "FieldName": "tick", "from": 0, "to": 5999, "step": 1,
                                               "outfield": "running", "outScope": "Global" } },
        { "plugin": "FeedText", "params": { "FieldName": "running" } })" +
           extra + R"( ] } ] }
)";
}

using fontis_test::frameOf;

// The change of the clock's text to `seconds`.
std::string shown(int seconds) {
    return "Clock: geometry TEXT.text: \"" + (seconds > 1 ? std::to_string(seconds - 1) : std::string()) + "\" -> \"" +
           std::to_string(seconds) + "\"\n";
}

struct FrameRate {
    const char* name;
    const char* step;   // milliseconds a frame, for KESTRA_HOST_CLOCK
    int framesASecond;  // frames from one run to the next
};

void PrintTo(const FrameRate& rate, std::ostream* os) { *os << rate.name; }

class TimerMinute : public ::testing::TestWithParam<FrameRate> {};

TEST_P(TimerMinute, SixtySecondsOfFramesGiveSixtyRuns) {
    const FrameRate rate = GetParam();
    std::ofstream("clock.json") << clockScene(R"({ "plugin": "Fontis" })", true);
    // Frame 1 at 0 ms, the last one 60 s later.
    const int frames = 60 * rate.framesASecond + 1;
    const std::string out =
        fontis_test::runHost({KESTRA_HOST_PROGRAM, "run", "clock.json", "--changes-only", "--frames",
                              std::to_string(frames), "--fps", "0", "--plugins", FONTIS_PLUGIN_DIR},
                             {}, {std::string("KESTRA_HOST_CLOCK=0+") + rate.step});
    // Each second on the frame it falls on, however the frames fall between.
    for (int second = 1; second <= 60; ++second)
        EXPECT_EQ(frameOf(out, shown(second)), 1 + second * rate.framesASecond) << "second " << second << "\n" << out;
    EXPECT_EQ(fontis_test::occurrences(out, "Clock: geometry TEXT.text:"), 60u) << out;
}

INSTANTIATE_TEST_SUITE_P(FrameRates, TimerMinute,
                         ::testing::Values(FrameRate{"At25", "40", 25}, FrameRate{"At60", "16.666667", 60}),
                         [](const ::testing::TestParamInfo<FrameRate>& info) { return info.param.name; });

struct Repeater {
    const char* name;
    // What the sender repeats; "#ID" stands for the clock container's id.
    const char* datagram;
};

void PrintTo(const Repeater& repeater, std::ostream* os) { *os << repeater.datagram; }

class TimerRepeatedRun : public ::testing::TestWithParam<Repeater> {};

TEST_P(TimerRepeatedRun, ASenderRepeatingRunDoesNotHoldTheClockBack) {
    const Repeater repeater = GetParam();
    const int port = test_support::reserveUdpPort();
    ASSERT_GT(port, 0);
    // FeedParameter hands every value of `clock_run` to the timer's `enabled`.
    const std::string forward = R"(,
        { "plugin": "FeedParameter", "params": { "FieldName": "clock_run", "paramType": "Function",
                                                 "functionName": "FeedTimer", "paramName": "enabled" } })";
    std::ofstream("clock.json") << clockScene(R"({ "plugin": "Fontis", "params": { "EnableUDP": true,
      "UDPHost": "127.0.0.1", "UDPPort": )" + std::to_string(port) +
                                                  " } }",
                                              false, forward);
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "clock.json", "--fps", "50", "--plugins", FONTIS_PLUGIN_DIR}, {},
        {"KESTRA_HOST_CLOCK=0+20"});
    ASSERT_TRUE(host.waitFor("\" loaded\n", 60)) << host.output;
    std::smatch id;
    ASSERT_TRUE(std::regex_search(host.output, id, std::regex("\\[frame 0\\] Clock: id: \"(#[0-9]+)\"")))
        << host.output;
    const std::string datagram = std::regex_replace(repeater.datagram, std::regex("#ID"), id[1].str());

    // Repeated about every five frames (every 100 ms, 50 frames a second)
    // until the clock shows three seconds.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (host.output.find(shown(3)) == std::string::npos && std::chrono::steady_clock::now() < end) {
        fontis_test::sendDatagram(port, datagram);
        host.readFor(100);
    }
    host.stop();
    const std::string set = "FeedTimer*enabled SET 1\" -> ok";
    ASSERT_GE(fontis_test::occurrences(host.output, set), 3u) << host.output;
    const long enabled = frameOf(host.output, set);
    // Each second a whole second (50 frames of 20 ms) after the last, counted
    // from the first SET; the ones after it change nothing.
    for (int second = 1; second <= 3; ++second)
        EXPECT_EQ(frameOf(host.output, shown(second)), enabled + 50 * second) << "second " << second << "\n"
                                                                              << host.output;
}

INSTANTIATE_TEST_SUITE_P(Senders, TimerRepeatedRun,
                         ::testing::Values(Repeater{"ThroughFeedParameter", "clock_run=1;"},
                                           Repeater{"AsAHostCommand", "0 #ID*FUNCTION*FeedTimer*enabled SET 1"}),
                         [](const ::testing::TestParamInfo<Repeater>& info) { return info.param.name; });

}  // namespace
