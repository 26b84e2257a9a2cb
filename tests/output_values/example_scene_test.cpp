// The data outputs example through the kestra-host program: the scene file
// loads with the real modules, the feed's datagrams reach it over UDP on
// loopback, and every plug-in prints the change the example's README shows.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "test_support/host_process.h"

namespace {

namespace fs = std::filesystem;

const std::string kExample = std::string(FONTIS_SOURCE_DIR) + "/examples/data_outputs/";

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A UDP port on loopback that nothing uses right now, within the pool
// plug-in's range (7100 to 9000); the start depends on the process so that
// parallel runs look in different places.
int freePort() {
    const int first = 7100 + static_cast<int>(getpid() % 1900);
    for (int i = 0; i <= 1900; ++i) {
        const int port = 7100 + (first - 7100 + i) % 1901;
        const int s = socket(AF_INET, SOCK_DGRAM, 0);
        if (s < 0) return -1;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool bound = bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        close(s);
        if (bound) return port;
    }
    return -1;
}

TEST(DataOutputsExample, TheModulesLoadInTheHost) {
    const std::string out = fontis_test::runHost({KESTRA_HOST_PROGRAM, "plugins", "--plugins", FONTIS_PLUGIN_DIR});
    for (const char* name :
         {"FeedNumber", "FeedTextKerning", "FeedKeyText", "FeedGraph", "FeedGraphPoint", "FeedArrow"}) {
        EXPECT_NE(out.find(name), std::string::npos) << name << "\n" << out;
    }
}

TEST(DataOutputsExample, TheFeedDrivesEveryPlugin) {
    const int port = freePort();
    ASSERT_GT(port, 0);
    // The example itself, on a port of its own so that parallel runs do not meet.
    std::string scene = readFile(kExample + "data_outputs.json");
    const std::string portSetting = "\"UDPPort\": 7125";
    const std::size_t at = scene.find(portSetting);
    ASSERT_NE(at, std::string::npos);
    scene.replace(at, portSetting.size(), "\"UDPPort\": " + std::to_string(port));
    const fs::path copy = fs::current_path() / "data_outputs.json";
    std::ofstream(copy) << scene;

    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", copy.string(), "--fps", "50", "--frames", "150", "--plugins", FONTIS_PLUGIN_DIR});
    // The listener is bound when the pool plug-in starts, before the scene has loaded.
    ASSERT_TRUE(host.waitFor("scene \"Demo/DataOutputs\" loaded", 60)) << host.output;
    fontis_test::sendFeed(port, kExample + "outputs.feed", std::chrono::milliseconds(100));
    const int status = host.finish();
    const std::string& out = host.output;
    ASSERT_EQ(status, 0) << out;

    const char* changes[] = {
        R"x(Attendance: geometry TEXT.text: "" -> "Crowd: 41,237")x",
        R"x(Possession: geometry TEXT.text: "" -> "57.3 %")x",
        R"x(Possession: geometry TEXT.text: "57.3 %" -> "50 %")x",
        R"x(Balance: geometry TEXT.text: "" -> "(2)")x",
        R"x(Balance: geometry TEXT.text: "(2)" -> "even")x",
        R"x(Headline: geometry TEXT.kerning: (new) -> "1.5")x",
        R"x(Headline: geometry TEXT.kerning: "1.5" -> "1")x",
        R"x(Comment: geometry TEXT.text: "" -> "Goal\n\n")x",
        R"x(Form: FeedGraph.dataMin: "0" -> "1")x",
        R"x(Form: FeedGraph.dataMax: "100" -> "5")x",
        R"x(Form: geometry Graph.Y2: (new) -> "7.5")x",
        R"x(Form: geometry Graph.Y4: (new) -> "10")x",
        R"x(Form: geometry Graph.X9: (new) -> "2")x",
        R"x(Form: geometry Graph.Y9: (new) -> "7")x",
        R"x(Wind: geometry Arrow.Point2X: (new) -> "2")x",
        R"x(Wind: geometry Arrow.Point2Y: (new) -> "1")x",
        R"x(Wind: geometry Arrow.Point2X: "2" -> "4")x",
    };
    for (const char* change : changes) {
        EXPECT_NE(out.find(change), std::string::npos) << change << "\n" << out;
    }
    // The end point's Y was not in the last value: it is not mapped again.
    EXPECT_EQ(out.find(R"x(Wind: geometry Arrow.Point2Y: "1" ->)x"), std::string::npos) << out;
}

}  // namespace
