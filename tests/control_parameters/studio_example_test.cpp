// The studio example runs in kestra-host with its feed sent over UDP on
// loopback; every parameter and shared-memory plug-in of the scene must
// leave its mark in the output.
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "test_support/complaint_lines.h"
#include "test_support/host_process.h"
#include "test_support/reserved_port.h"
#include "test_support/scene_copy.h"

namespace {

const std::string kExample = std::string(FONTIS_SOURCE_DIR) + "/examples/studio";

}  // namespace

TEST(StudioExample, RunsInTheHostDrivenByItsFeed) {
    // The example on a reserved port in place of its own, apart from other tests.
    const int port = test_support::reserveUdpPort();
    const std::string scene = test_support::sceneCopy(kExample + "/studio.json",
                                                      {{"\"UDPPort\": 7321", "\"UDPPort\": " + std::to_string(port)}});
    fontis_test::HostProcess host({KESTRA_HOST_PROGRAM, "run", scene, "--fps", "25", "--plugins", FONTIS_PLUGIN_DIR});
    ASSERT_TRUE(host.waitFor("scene \"Demo/Studio\" loaded", 30)) << host.output;

    // Each datagram gets frames of its own, so each state shows.
    fontis_test::sendFeed(port, kExample + "/studio.feed", std::chrono::milliseconds(150));
    ASSERT_TRUE(host.waitFor("Ticker: position: \"-2.5 0 0\" -> \"4 0 0\"", 30)) << host.output;
    ASSERT_TRUE(host.waitFor("Echo: geometry TEXT.text: \"on air: Good evening\" -> \"on air: Tonight's guests\"", 30))
        << host.output;

    for (const char* expected : {
             "command: \"-1 #",                                             // FeedParameter's SET
             "Caption: geometry TEXT.text: \"\" -> \"Good evening\"",       //
             "Meter: geometry TEXT.kerning: (new) -> \"0.5000\"",           // ranges 0-100 onto 0-1
             "Meter: geometry TEXT.kerning: \"0.5000\" -> \"1.0000\"",      // clamped
             "Ticker: geometry TEXT.text: \"\" -> \"Markets up\"",          // FeedMultiParam
             "Ticker: active: \"1\" -> \"0\"",                              //
             "Echo: FeedText.RebuildNow: \"0\" -> \"1\"",                   // FeedDispatcher 'RBLD 1'
             "Echo: geometry TEXT.text: \"\" -> \"on air: Good evening\"",  // tracker -> FeedSHM -> tracker
         })
        EXPECT_NE(host.output.find(expected), std::string::npos) << expected << "\n" << host.output;
    EXPECT_EQ(fontis_test::complaintLines(host.output), "");
}
