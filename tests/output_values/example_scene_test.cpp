// The data outputs example through the kestra-host program: the scene file
// loads with the real modules, the feed's datagrams reach it over UDP on
// loopback, and every plug-in prints the change the example's README shows.
#include <chrono>
#include <string>

#include "test_support/complaint_lines.h"
#include "test_support/host_process.h"
#include "test_support/reserved_port.h"
#include "test_support/scene_copy.h"

namespace {

const std::string kExample = std::string(FONTIS_SOURCE_DIR) + "/examples/data_outputs/";

TEST(DataOutputsExample, TheModulesLoadInTheHost) {
    const std::string out = fontis_test::runHost({KESTRA_HOST_PROGRAM, "plugins", "--plugins", FONTIS_PLUGIN_DIR});
    for (const char* name :
         {"FeedNumber", "FeedTextKerning", "FeedKeyText", "FeedGraph", "FeedGraphPoint", "FeedArrow"}) {
        EXPECT_NE(out.find(name), std::string::npos) << name << "\n" << out;
    }
}

TEST(DataOutputsExample, TheFeedDrivesEveryPlugin) {
    const int port = test_support::reserveUdpPort();
    ASSERT_GT(port, 0);
    // The example itself, on a port of its own so that parallel runs do not meet.
    const std::string copy = test_support::sceneCopy(kExample + "data_outputs.json",
                                                     {{"\"UDPPort\": 7125", "\"UDPPort\": " + std::to_string(port)}});

    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", copy, "--fps", "50", "--frames", "150", "--plugins", FONTIS_PLUGIN_DIR});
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
    EXPECT_EQ(fontis_test::complaintLines(out), "");
}

}  // namespace
