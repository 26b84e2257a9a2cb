// The scoreboard demo (examples/scoreboard) in a short form: the scene the demo
// runs, on a reserved port, with the whole match feed sent 100 ms apart in
// place of its own pauses. Every kind of output the scene holds must show the
// match: texts, the lead as a number, the home colour as a material, the goal
// banner shown, scaled and hidden, the condition on the lead, and the seconds
// counted by the timer.
#include <chrono>
#include <string>

#include "test_support/complaint_lines.h"
#include "test_support/host_process.h"
#include "test_support/reserved_port.h"
#include "test_support/scene_copy.h"

namespace {

const std::string kExample = std::string(FONTIS_SOURCE_DIR) + "/examples/scoreboard/";

TEST(ScoreboardDemo, TheMatchFeedDrivesEveryKindOfOutput) {
    const int port = test_support::reserveUdpPort();
    const std::string scene = test_support::sceneCopy(kExample + "scoreboard.json",
                                                      {{"\"UDPPort\": 7124", "\"UDPPort\": " + std::to_string(port)}});
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", scene, "--fps", "50", "--changes-only", "--plugins", FONTIS_PLUGIN_DIR});
    // The listener is bound when the pool plug-in starts, before the scene has loaded.
    ASSERT_TRUE(host.waitFor("scene \"Demo/Scoreboard\" loaded", 60)) << host.output;
    fontis_test::sendFeed(port, kExample + "match.feed", std::chrono::milliseconds(100));
    ASSERT_TRUE(
        host.waitFor(R"(Scoreboard/Ticker: geometry TEXT.text: ">> Goal for Northfield" -> ">> Full time")", 30))
        << host.output;
    ASSERT_TRUE(host.waitFor(R"(Scoreboard/Clock/Running: geometry TEXT.text: "" -> "1s on air")", 30)) << host.output;

    for (const char* expected : {
             R"(Scoreboard/Teams/Home: geometry TEXT.text: "" -> "HARBOUR CITY")",
             R"(Scoreboard/Teams/Away: geometry TEXT.text: "" -> "NORTHFIELD")",
             R"(Scoreboard/Score/Home: geometry TEXT.text: "1" -> "2")",
             R"(Scoreboard/Score/Away: geometry TEXT.text: "1" -> "2")",
             R"(Scoreboard/Clock: geometry TEXT.text: "80:00'" -> "90:00'")",
             // FeedNumber: the home side's lead, signed.
             R"(Scoreboard/Lead: geometry TEXT.text: "" -> "lead +0")",
             R"(Scoreboard/Lead: geometry TEXT.text: "lead +0" -> "lead +1")",
             R"(Scoreboard/Lead: geometry TEXT.text: "lead +1" -> "lead +0")",
             // FeedMaterial: the home colour on the badge.
             R"(Scoreboard/Badge: material diffuse: "0xFFFFFFFF" -> "0xC8102EFF")",
             // FeedCondition: shown while the home side leads, hidden otherwise.
             R"(Scoreboard/Ahead: active: "1" -> "0")",
             R"(Scoreboard/Ahead: active: "0" -> "1")",
             // FeedSwitch and FeedScale: the goal banner.
             R"(Scoreboard/Goal: active: "0" -> "1")",
             R"(Scoreboard/Goal: scaling: "1 1 1" -> "2 2 2")",
             R"(Scoreboard/Goal: active: "1" -> "0")",
             R"(Scoreboard/Goal: scaling: "2 2 2" -> "1 1 1")",
         }) {
        EXPECT_NE(host.output.find(expected), std::string::npos) << expected << "\n" << host.output;
    }
    EXPECT_EQ(fontis_test::complaintLines(host.output), "");
}

}  // namespace
