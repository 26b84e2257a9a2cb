// The thermostat example runs in kestra-host with its feed sent over UDP on
// loopback; every plug-in of the scene must leave its mark in the output.
#include <chrono>
#include <string>

#include "test_support/complaint_lines.h"
#include "test_support/host_process.h"
#include "test_support/reserved_port.h"
#include "test_support/scene_copy.h"

using fontis_test::HostProcess;

namespace {

const std::string kExample = std::string(FONTIS_SOURCE_DIR) + "/examples/thermostat";

}  // namespace

TEST(ThermostatExample, RunsInTheHostDrivenByItsFeed) {
    // The example on a reserved port in place of its own, apart from other tests.
    const int port = test_support::reserveUdpPort();
    const std::string scene = test_support::sceneCopy(kExample + "/thermostat.json",
                                                      {{"\"UDPPort\": 7319", "\"UDPPort\": " + std::to_string(port)}});
    HostProcess host({KESTRA_HOST_PROGRAM, "run", scene, "--fps", "25", "--plugins", FONTIS_PLUGIN_DIR});
    ASSERT_TRUE(host.waitFor("scene \"Demo/Thermostat\" loaded", 30)) << host.output;

    // Each datagram gets frames of its own, so each state shows.
    fontis_test::sendFeed(port, kExample + "/thermostat.feed", std::chrono::milliseconds(150));
    ASSERT_TRUE(host.waitFor("Panel/Status: geometry TEXT.text: \"cooling\" -> \"idle\"", 30)) << host.output;

    for (const char* expected : {
             "Panel/Status: geometry TEXT.text: \"\" -> \"heating\"",        // FeedActionTable
             "command: \"-1 #",                                              // FeedAction's host command
             "Panel/Log: geometry TEXT.text: \"\" -> \"temperature 19.5\"",  //
             "Panel/Alarm: active: \"1\" -> \"0\"",                          // FeedCondition, else: Hide
             "Panel/Alarm: active: \"0\" -> \"1\"",                          // and Show
             "Panel/Delta: geometry TEXT.text: \"\" -> \"off by -1.5\"",     // FeedMathObject
             "Panel/Level: geometry TEXT.text: \"comfortable\" -> \"hot\"",  // FeedInRange
             "Panel/Scaled: geometry TEXT.text: \"35.1\" -> \"55.8\"",       // FeedMath
             "Panel/Range: geometry TEXT.text: \"\" -> \"18.000000 low\"",   // FeedMinMax
             "Panel/Peak: geometry TEXT.text: \"\" -> \"20.250000 high\"",   //
             "Panel/Picked: geometry TEXT.text: \"\" -> \"20.25\"",          // FeedLookup
         })
        EXPECT_NE(host.output.find(expected), std::string::npos) << expected << "\n" << host.output;
    EXPECT_EQ(fontis_test::complaintLines(host.output), "");
}
