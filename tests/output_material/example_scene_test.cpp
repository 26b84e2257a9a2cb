// The materials example runs in kestra-host with its feed sent over UDP on
// loopback; every plug-in of the scene must leave its mark in the output.
#include <chrono>
#include <string>

#include "test_support/complaint_lines.h"
#include "test_support/host_process.h"
#include "test_support/reserved_port.h"
#include "test_support/scene_copy.h"

using fontis_test::HostProcess;

namespace {

const std::string kExample = std::string(FONTIS_SOURCE_DIR) + "/examples/materials";

}  // namespace

TEST(MaterialsExample, RunsInTheHostDrivenByItsFeed) {
    // The example on a reserved port in place of its own, apart from other tests.
    const int port = test_support::reserveUdpPort();
    const std::string scene = test_support::sceneCopy(kExample + "/materials.json",
                                                      {{"\"UDPPort\": 7322", "\"UDPPort\": " + std::to_string(port)}});
    HostProcess host({KESTRA_HOST_PROGRAM, "run", scene, "--fps", "25", "--plugins", FONTIS_PLUGIN_DIR});
    ASSERT_TRUE(host.waitFor("scene \"Demo/Materials\" loaded", 30)) << host.output;

    // Each datagram gets frames of its own, so each state shows.
    fontis_test::sendFeed(port, kExample + "/materials.feed", std::chrono::milliseconds(150));
    ASSERT_TRUE(host.waitFor("Board/Lamp: texture image: \"IMAGE*lamp_on (lamp_on 16x16)\" -> \"IMAGE*lamp_off", 30))
        << host.output;

    for (const char* expected : {
             "Board/Swatch: material diffuse: \"0x000000FF\" -> \"0xFF8000FF\"",  // FeedMaterial
             "Board/Heat: material diffuse: \"0x0000FFFF\" -> \"0x00FF00FF\"",    // FeedMaterialGradient
             "Board/Level: material diffuse: \"0xFFFFFFFF\" -> \"0x0000FFFF\"",   // its palette's first pixel
             "Board/Level: material diffuse: \"0x0000FFFF\" -> \"0x00FF00FF\"",   // 60 %: the second
             "Board/Level: material diffuse: \"0x00FF00FF\" -> \"0xFF0000FF\"",   // 100 %: the last
             "Board/Level: material alpha: \"100\" -> \"50.1961\"",               // with its alpha
             "Board/Theme: material diffuse: \"0xFFFFFFFF\" -> \"0xFF0000FF\"",   // FeedMaterialIndex, entry 3
             "Board/Theme: material shininess: \"0.2\" -> \"0.5\"",               //
             "Board/Flag: texture image: \"none\" -> \"IMAGE*flags/de",           // FeedImage
             "Board/Flag: active: \"1\" -> \"0\"",                                // hidden on empty
             "-> \"IMAGE*flags/fr (flags/fr 64x40)\"",                            //
             "Board/Screen: texture image: (new) -> \"IMAGE*sprites",             // FeedTexture
             "Board/Screen: texture map position: (new) -> \"0.5 0\"",            //
             "Board/Sprite: texture map position: \"15 -5\" -> \"5 5\"",          // FeedTemo
         })
        EXPECT_NE(host.output.find(expected), std::string::npos) << expected << "\n" << host.output;
    EXPECT_EQ(fontis_test::complaintLines(host.output), "");
}
