// A document whose root element declares a default namespace, read by readers
// in a scene run by kestra-host: an XPath of names without a prefix selects
// nothing, and the reader says why and what works; a Namespaces item without
// a prefix is refused with the same advice; the prefix bound in Namespaces
// and written in the XPath reads the value. A namespace shown cut inside a
// password keeps what the cut reaches of it hidden.
#include <fstream>
#include <string>

#include "test_support/host_process.h"

namespace {

// A reader that puts what it reads into the shared-memory variable `variable`.
std::string reader(const std::string& container, const std::string& xpath, const std::string& namespaces,
                   const std::string& variable) {
    return R"({ "name": ")" + container +
           R"(", "functions": [ { "plugin": "FeedReader", "params": { "queryMode": 2, "filename": "wx.xml", "xpath": ")" +
           xpath + R"(", "namespaces": ")" + namespaces + R"(", "mode": 4, "shmtype": 1, "shmvar": ")" + variable +
           R"(", "logLevel": 0, "autoLoad": true, "autoLoadInterval": 1.0 } } ] })";
}

}  // namespace

TEST(XmlNamespaceScene, ADefaultNamespaceIsNamedWithTheWayToSelectInIt) {
    std::ofstream("wx.xml") << "<current_observations xmlns='urn:example:wx'><observation><temp_c>21</temp_c>"
                               "</observation></current_observations>";
    const std::string path = "/current_observations/observation/temp_c";
    std::ofstream("wx.json") << R"({ "scene": "Feed/Weather", "containers": [ )" << reader("Plain", path, "", "PLAIN")
                             << ",\n"
                             << reader("Default", path, "xmlns='urn:example:wx'", "DEFAULT") << ",\n"
                             << reader("Prefixed", "/w:current_observations/w:observation/w:temp_c",
                                       "xmlns:w='urn:example:wx'", "PREFIXED")
                             << " ] }";

    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "wx.json", "--fps", "25", "--changes-only", "--plugins", FONTIS_PLUGIN_DIR});
    const std::string advice =
        "bind a prefix to it in Namespaces (xmlns:d='urn:example:wx') and put the prefix "
        "before each name in the XPath (/d:current_observations/d:observation/d:temp_c).\n";
    for (const std::string& expected : {
             "FeedReader on container \"Plain\": the XPath \"" + path +
                 "\" selects nothing in wx.xml, whose root element <current_observations> is in the namespace "
                 "urn:example:wx, and a name without a prefix selects no element in a namespace; " +
                 advice,
             "FeedReader on container \"Default\": the read failed: Invalid NAMESPACES list "
             "\"xmlns='urn:example:wx'\": an XPath cannot use a namespace without a prefix "
             "(xmlns='urn:example:wx'); " +
                 advice,
             std::string("PREFIXED: \"\" -> \"s:21\""),
         })
        EXPECT_TRUE(host.waitFor(expected, 60)) << expected << "\n" << host.output;
}

// The namespace's URI is shown up to 512 bytes, whatever the document holds; a
// URI cut inside its password keeps what the cut reaches of it hidden.
TEST(XmlNamespaceScene, ANamespaceCutInAPasswordKeepsItHidden) {
    const std::string uri = "http://ann:" + std::string(9, 'p') + "hunter2" + std::string(600, 'p') + "@h/ns";
    std::ofstream("wx.xml") << "<r xmlns='" << uri << "'><v>21</v></r>";
    std::ofstream("wx.json") << R"({ "scene": "Feed/Weather", "containers": [ )" << reader("Plain", "/r/v", "", "PLAIN")
                             << " ] }";
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "wx.json", "--fps", "25", "--changes-only", "--plugins", FONTIS_PLUGIN_DIR});
    const std::string expected =
        "FeedReader on container \"Plain\": the XPath \"/r/v\" selects nothing in wx.xml, whose root element <r> is "
        "in the namespace http://ann:***..., and a name without a prefix selects no element in a namespace; bind a "
        "prefix to it in Namespaces (xmlns:d='http://ann:***...') and put the prefix before each name in the XPath "
        "(/d:r/d:v).\n";
    EXPECT_TRUE(host.waitFor(expected, 60)) << expected << "\n" << host.output;
    EXPECT_EQ(host.output.find("hunter2"), std::string::npos) << host.output;
}
