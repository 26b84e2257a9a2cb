// The structures example run by kestra-host and fed over UDP on loopback.
#include <string>

#include "test_support/complaint_lines.h"
#include "test_support/host_process.h"
#include "test_support/reserved_port.h"
#include "test_support/scene_copy.h"

namespace {

// The example scene is copied with its UDP port swapped for a reserved one, then run in
// kestra-host at 50 fps, with FT_OBJECTS_FILE naming the example's types.ft.
TEST(StructuresExample, ObjectMembersArrayElementsPagesAndBanner) {
    const std::string examples = std::string(FONTIS_SOURCE_DIR) + "/examples/structures/";
    const int port = test_support::reserveUdpPort();
    const std::string scene = test_support::sceneCopy(examples + "structures.json",
                                                      {{"\"UDPPort\": 7128", "\"UDPPort\": " + std::to_string(port)}});
    fontis_test::HostProcess host({KESTRA_HOST_PROGRAM, "run", scene, "--fps", "50", "--plugins", FONTIS_PLUGIN_DIR},
                                  {}, {"FT_OBJECTS_FILE=" + examples + "types.ft"});
    // The datagram is sent only after the host reports the load; the test then waits up to 30
    // seconds for each expected change line.
    ASSERT_TRUE(host.waitFor("loaded", 60)) << host.output;
    fontis_test::sendDatagram(port,
                              "home/name=Lions;home/score=2;page=1;banner=ON;roster[1]/name=Hawks;league/title=Cup;");
    for (const char* expected :
         {"Home/Name: geometry TEXT.text: \"\" -> \"Lions\"", "Home/Score: geometry TEXT.text: \"0\" -> \"2\"",
          "Pages/Lineup: active: \"1\" -> \"0\"", "Roster/Second: geometry TEXT.text: \"\" -> \"Hawks\""})
        EXPECT_TRUE(host.waitFor(expected, 30)) << expected << "\n" << host.output;
    // The host's output must contain no complaint lines at all.
    EXPECT_EQ(fontis_test::complaintLines(host.output), "");
}

}  // namespace
