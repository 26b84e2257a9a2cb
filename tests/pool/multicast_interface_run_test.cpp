// The interface the pool plug-in's multicast listener joins its group on,
// named by FONTIS_MULTICAST_INTERFACE in a scene run by kestra-host: an
// interface's name or an address it holds joins there, and the listening line
// names the interface, so a sender on loopback reaches the scene; a value
// that is neither is refused on the console and the listener stays off,
// never falling back to the system's choice.
#include <memory>
#include <string>

#include "group_sender.h"
#include "host_run_support.h"
#include "test_support/machine_skip.h"

namespace {

using pool_run::HeldPort;

constexpr const char* kGroup = "239.255.71.29";

std::string scene(int groupPort) {
    return R"({
  "scene": "Test/MulticastInterface",
  "functions": [
    {"plugin": "Fontis", "params": {"EnableMC": true, "MCAddress": ")" +
           std::string(kGroup) + R"(", "MCPort": )" + std::to_string(groupPort) + R"(}}
  ],
  "containers": [
    {"name": "Score", "geometry": {"type": "TEXT", "params": {"text": ""}},
     "functions": [{"plugin": "FeedText", "params": {"FieldName": "score"}}]}
  ]
})";
}

// kestra-host running the scene with the interface variable set to `value`,
// once it has loaded.
std::unique_ptr<fontis_test::HostProcess> runWith(const std::string& folder, int groupPort, const std::string& value) {
    pool_run::writeFile(folder + "/scene.json", scene(groupPort));
    auto host =
        std::make_unique<fontis_test::HostProcess>(pool_run::hostArgs(folder, {"--fps", "50"}), folder,
                                                   std::vector<std::string>{"FONTIS_MULTICAST_INTERFACE=" + value});
    EXPECT_TRUE(host->waitFor("\" loaded\n", 60)) << host->output;
    return host;
}

}  // namespace

TEST(PoolMulticastInterface, ANameOrAnAddressJoinsThereAndIsNamed) {
    const int groupPort = HeldPort().port;
    ASSERT_GT(groupPort, 0);
    if (const std::string why = pool_group::multicastUnavailable(kGroup, groupPort); !why.empty())
        MACHINE_SKIP() << why;
    const std::string place = std::string(kGroup) + ":" + std::to_string(groupPort);
    for (const char* value : {"lo", "127.0.0.1"}) {
        const auto host = runWith(pool_run::makeFolder(), groupPort, value);
        const std::string listening = "Fontis: listening for multicast on " + place + " (interface lo, 127.0.0.1)\n";
        ASSERT_TRUE(host->waitFor(listening, 30)) << value << "\n" << host->output;
        const std::string score = std::string("from ") + value;
        ASSERT_TRUE(pool_group::sendToGroup(kGroup, groupPort, "score=" + score + ";"));
        EXPECT_TRUE(host->waitFor("Score: geometry TEXT.text: \"\" -> \"" + score + "\"", 30)) << value << "\n"
                                                                                               << host->output;
    }
}

TEST(PoolMulticastInterface, AValueThatNamesNoInterfaceIsRefused) {
    const int groupPort = HeldPort().port;
    ASSERT_GT(groupPort, 0);
    const std::string place = std::string(kGroup) + ":" + std::to_string(groupPort);
    const struct {
        const char* value;
        const char* why;
    } cases[] = {
        {"nosuch0", "\"nosuch0\" is neither an IPv4 address nor an interface with one"},
        {"203.0.113.7", "\"203.0.113.7\" is no address of an interface of this machine"},
        {"lo\x1b[2J", "\"lo\\x1b[2J\" is neither an IPv4 address nor an interface with one"},
    };
    for (const auto& c : cases) {
        const auto host = runWith(pool_run::makeFolder(), groupPort, c.value);
        const std::string refused = "Fontis: cannot listen for multicast on " + place +
                                    ": FONTIS_MULTICAST_INTERFACE: " + c.why + " (interfaces with an IPv4 address: ";
        ASSERT_TRUE(host->waitFor(refused, 30)) << c.why << "\n" << host->output;
        EXPECT_TRUE(host->waitFor("lo 127.0.0.1", 30, host->output.find(refused))) << host->output;
        EXPECT_TRUE(host->waitFor("; the multicast listener is off\n", 30)) << host->output;
        EXPECT_EQ(host->output.find("listening for multicast"), std::string::npos) << host->output;
    }
}
