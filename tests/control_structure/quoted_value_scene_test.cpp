// Quoted values sent to the structure plug-ins' nodes in a scene run by
// kestra-host and fed datagrams on loopback: a quoted stretch is text, so its
// braces never run as statements on the structure, object or array it lands
// on (where ".." would climb out to the root); the console says why nothing
// changed, and blocks in braces still write the nodes.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host_run_support.h"

namespace {

std::string scene(int port) {
    return R"({
  "scene": "Test/QuotedNodes",
  "functions": [
    {"plugin": "Fontis", "params": {"EnableUDP": true, "DebugUDP": true, "UDPHost": "127.0.0.1", "UDPPort": )" +
           std::to_string(port) + R"(}}
  ],
  "containers": [
    {"name": "League", "functions": [{"plugin": "FeedStructure", "params": {"FieldName": "league"}}],
     "children": [
       {"name": "Title", "geometry": {"type": "TEXT", "params": {"text": ""}},
        "functions": [{"plugin": "FeedText", "params": {"FieldName": "title"}}]}
     ]},
    {"name": "Home", "functions": [{"plugin": "FeedObject", "params": {"FieldName": "home", "TypeStr": "Team"}}],
     "children": [
       {"name": "Name", "geometry": {"type": "TEXT", "params": {"text": ""}},
        "functions": [{"plugin": "FeedText", "params": {"FieldName": "name"}}]}
     ]},
    {"name": "Roster", "functions": [{"plugin": "FeedArray", "params": {"FieldName": "roster[2]", "TypeStr": "Team"}}],
     "children": [
       {"name": "First", "geometry": {"type": "TEXT", "params": {"text": ""}},
        "functions": [{"plugin": "FeedText", "params": {"FieldName": "name"}}]},
       {"name": "Second", "geometry": {"type": "TEXT", "params": {"text": ""}},
        "functions": [{"plugin": "FeedText", "params": {"FieldName": "name"}}]}
     ]},
    {"name": "Pwn", "geometry": {"type": "TEXT", "params": {"text": ""}},
     "functions": [{"plugin": "FeedText", "params": {"FieldName": "pwn"}}]}
  ]
})";
}

TEST(QuotedValuesOnNodes, AreTextAndChangeNothing) {
    int port = -1;
    const std::unique_ptr<fontis_test::HostProcess> host = pool_run::startListeningWithTeams(scene, port);
    ASSERT_TRUE(host) << "no port could be bound";

    const struct {
        const char* datagram;
        const char* node;  // the node the console names
    } refused[] = {
        {R"(league=""{../pwn=escaped;title=escaped}"";)", "league"},
        {R"(league=text{../pwn=escaped};)", "league"},
        {R"(home=""{../pwn=escaped;name=escaped}"";)", "home"},
        {R"(roster=""{{../../pwn=escaped;name=escaped}}"";)", "roster"},
        {R"(roster={{name=First},""{name=escaped}""};)", "Item-#1"},
    };
    for (const auto& r : refused) {
        fontis_test::sendDatagram(port, r.datagram);
        const std::string said = std::string("changed nothing: \"") + r.node + "\" takes a block in braces, not text";
        EXPECT_TRUE(host->waitFor(said, 30)) << r.datagram << "\n" << host->output;
    }
    // Blocks in braces, white space before them included, still write the nodes.
    fontis_test::sendDatagram(port, "league= \t{title=Cup};home={name=Lions};roster[1]={ {name=Hawks}};");
    for (const char* shown :
         {"League/Title: geometry TEXT.text: \"\" -> \"Cup\"", "Home/Name: geometry TEXT.text: \"\" -> \"Lions\"",
          "Roster/Second: geometry TEXT.text: \"\" -> \"Hawks\""})
        EXPECT_TRUE(host->waitFor(shown, 30)) << shown << "\n" << host->output;
    // The first element took its block from the last refused datagram; nothing
    // else was ever written, and nothing reached the root.
    EXPECT_NE(host->output.find("Roster/First: geometry TEXT.text: \"\" -> \"First\""), std::string::npos)
        << host->output;
    ASSERT_TRUE(pool_run::allTaken(*host, port)) << host->output;
    EXPECT_EQ(host->output.find("-> \"escaped\""), std::string::npos) << host->output;
    EXPECT_EQ(host->output.find("Pwn: geometry TEXT.text: \"\" ->"), std::string::npos) << host->output;
}

}  // namespace
