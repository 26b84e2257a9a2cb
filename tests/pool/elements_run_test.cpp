// A field of several elements, in a scene run by kestra-host and fed
// datagrams on loopback: its elements show one in each child container, and a
// plug-in on a container without children, which has nowhere to show them,
// says so once instead of dropping them without a word.
#include <memory>
#include <string>

#include "host_run_support.h"

namespace {

std::string scene(int port) {
    return R"({
  "scene": "Test/Elements",
  "functions": [
    {"plugin": "Fontis", "params": {"EnableUDP": true, "UDPHost": "127.0.0.1", "UDPPort": )" +
           std::to_string(port) + R"(}}
  ],
  "containers": [
    {"name": "Board", "functions": [{"plugin": "FeedText", "params": {"FieldName": "teams[2]"}}],
     "children": [
      {"name": "First", "geometry": {"type": "TEXT", "params": {"text": ""}}},
      {"name": "Second", "geometry": {"type": "TEXT", "params": {"text": ""}}}
    ]},
    {"name": "Alone", "geometry": {"type": "TEXT", "params": {"text": ""}},
     "functions": [{"plugin": "FeedText", "params": {"FieldName": "teams[2]"}}]}
  ]
})";
}

TEST(PoolElements, ElementsShowInTheChildrenAndAContainerWithoutChildrenSaysSoOnce) {
    const std::string folder = pool_run::makeFolder();
    int port = -1;
    const std::unique_ptr<fontis_test::HostProcess> host = pool_run::startListening(folder, scene, {}, port);
    ASSERT_TRUE(host) << "no port could be bound";
    const std::string said =
        "Fontis: FeedText on container \"Alone\": field \"teams\" holds 2 elements, which show one in each child "
        "container, and the container has none: give it a child per element, or bind to a field of one element\n";

    EXPECT_TRUE(fontis_test::sendUntilPrinted(*host, port, "teams[0-1]=Ajax,Borussia;",
                                              "Board/Second: geometry TEXT.text: \"\" -> \"Borussia\""))
        << host->output;
    EXPECT_TRUE(host->waitFor(said, 30)) << host->output;
    EXPECT_NE(host->output.find("Board/First: geometry TEXT.text: \"\" -> \"Ajax\""), std::string::npos)
        << host->output;
    EXPECT_TRUE(fontis_test::sendUntilPrinted(*host, port, "teams[1]=Celtic;",
                                              "Board/Second: geometry TEXT.text: \"Borussia\" -> \"Celtic\""))
        << host->output;
    ASSERT_TRUE(pool_run::allTaken(*host, port)) << host->output;
    EXPECT_EQ(fontis_test::occurrences(host->output, said), 1u) << host->output;
    EXPECT_EQ(host->output.find("container \"Board\": field"), std::string::npos) << host->output;
}

}  // namespace
