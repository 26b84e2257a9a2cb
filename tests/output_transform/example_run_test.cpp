// The scene-outputs example run through kestra-host: the example's feed is
// replayed over UDP on loopback until every output has shown its change.
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "test_support/complaint_lines.h"
#include "test_support/host_process.h"
#include "test_support/reserved_port.h"
#include "test_support/scene_copy.h"

namespace {

const std::string kExample = std::string(FONTIS_SOURCE_DIR) + "/examples/scene_outputs/";

TEST(SceneOutputsExample, EveryOutputShowsItsChange) {
    const std::vector<std::string> feed = fontis_test::feedDatagrams(kExample + "outputs.feed");
    ASSERT_EQ(feed.size(), 3u);
    const int port = test_support::reserveUdpPort();
    const std::string scene = test_support::sceneCopy(kExample + "scene_outputs.json",
                                                      {{"\"UDPPort\": 7125", "\"UDPPort\": " + std::to_string(port)}});
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", scene, "--plugins", FONTIS_PLUGIN_DIR, "--fps", "50", "--frames", "3000"});

    // Each change as a line beginning and ending: which value a line changes
    // from depends on the first datagram that arrived.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Dashboard/Logo: alpha: ", R"(-> "50")"},
        {"Dashboard/Needle: rotation: ", R"(-> "0 0 -135")"},
        {"Dashboard/Needle: rotation: ", R"(-> "0 0 -270")"},
        {"Dashboard/Bar: scaling: ", R"(-> "1 0.25 1")"},
        {"Dashboard/Pivot: center: ", R"(-> "1 2 0")"},
        {R"(command: "0 #)", R"(*TRANSFORMATION*SCREEN_POSITION SET 480.000000 960.000000" -> ok)"},
        {R"(command: "0 #)", R"(*TRANSFORMATION*SCREEN_SIZE SET 192.000000 96.000000" -> ok)"},
        {"Dashboard/Pin: position: ", R"(-> "850 4710 0")"},
        {R"(Dashboard/Satellite: position: "0 0 0" -> ")", R"(")"},  // on the sphere of radius 50
        {"Dashboard/Globe: world position: ", "8.5 47.1 0 (no altitude)"},
        {"scene: camera 2: ", R"(-> "position 0 5 20, pan 0, tilt -10, twist 0")"},
        {"scene: current camera: ", R"("1" -> "2")"},
    };
    auto seen = [](const std::string& out, const std::pair<std::string, std::string>& e) {
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            const auto at = line.find(e.first);
            if (at != std::string::npos && line.size() >= e.second.size() &&
                line.compare(line.size() - e.second.size(), e.second.size(), e.second) == 0)
                return true;
        }
        return false;
    };
    auto allSeen = [&](const std::string& out) {
        for (const auto& e : expected)
            if (!seen(out, e)) return false;
        return true;
    };
    // Datagrams sent before the listener is up are lost: the feed goes round
    // until everything was seen (its values set, they do not add up), one
    // datagram per pause so each frame shows one step.
    const std::string& out = host.output;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(50);
    for (std::size_t i = 0; !allSeen(out) && host.running() && std::chrono::steady_clock::now() < giveUp; ++i) {
        fontis_test::sendDatagram(port, feed[i % feed.size()]);
        host.readFor(100);
    }
    // A program that ended early has its last lines still to be read.
    if (!host.running()) host.finish();
    for (const auto& e : expected)
        EXPECT_TRUE(seen(out, e)) << e.first << "..." << e.second << "\n--- output:\n" << out;
    EXPECT_EQ(fontis_test::complaintLines(out), "");
}

}  // namespace
