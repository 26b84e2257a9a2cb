// FeedMaterial on a container without a material, run by kestra-host: the
// values change nothing, and the console says so once for that instance,
// while the same values still reach a container that has a material.
#include <fstream>
#include <string>

#include "test_support/host_process.h"
#include "test_support/reserved_port.h"

namespace {

// Counts matches with the search restarting one character after each hit, so overlapping matches
// each count: "aaa" holds "aa" twice.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Two containers share one field, and only "Swatch" declares a material part. The same datagrams
// therefore have to reach Swatch while "Bare" only reports its missing material.
TEST(FeedMaterialWithoutMaterial, SaysSoOnceAndChangesNothing) {
    const int port = test_support::reserveUdpPort();
    std::ofstream("missing_material.json") << R"({ "scene": "Demo/NoMaterial",
  "functions": [ { "plugin": "Fontis",
                   "params": { "EnableUDP": true, "UDPHost": "127.0.0.1", "UDPPort": )"
                                           << port << R"( } } ],
  "containers": [
    { "name": "Bare", "functions": [ { "plugin": "FeedMaterial", "params": { "FieldName": "colour" } } ] },
    { "name": "Swatch", "parts": [ "MATERIAL" ],
      "functions": [ { "plugin": "FeedMaterial", "params": { "FieldName": "colour" } } ] } ] })";

    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "missing_material.json", "--fps", "50", "--plugins", FONTIS_PLUGIN_DIR});
    ASSERT_TRUE(host.waitFor("scene \"Demo/NoMaterial\" loaded", 60)) << host.output;
    // The first datagram goes out with a "string:" prefix and the second without one. Each is
    // awaited through Swatch's output, so both reach a container that has a material.
    fontis_test::sendDatagram(port, "string:colour=DIFF 255 0 0;");
    ASSERT_TRUE(host.waitFor("Swatch: material diffuse: ", 30)) << host.output;
    fontis_test::sendDatagram(port, "colour=DIFF 0 255 0;");
    ASSERT_TRUE(host.waitFor("-> \"0x00FF00FF\"", 30)) << host.output;

    const std::string told =
        "FeedMaterial: container \"Bare\" has no material; its values change nothing (give the container a material)";
    // The notice counts exactly once even though two values arrived for Bare, and no other "has no
    // material" line appears beside it.
    EXPECT_EQ(count(host.output, told), 1u) << host.output;
    EXPECT_EQ(count(host.output, "has no material"), 1u) << host.output;
    // No change line for Bare's material is printed at any point.
    EXPECT_EQ(host.output.find("Bare: material"), std::string::npos) << host.output;
}

}  // namespace
