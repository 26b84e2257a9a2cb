// The pool plug-in's listeners in a scene run by kestra-host: what the console
// says about them, and settings changed at run time by host commands, sent
// over UDP or by FeedParameter from data.
#include <memory>
#include <string>
#include <vector>

#include "group_sender.h"
#include "host_run_support.h"
#include "test_support/machine_skip.h"

namespace {

using pool_run::HeldPort;
using pool_run::makeFolder;
using pool_run::writeFile;

// A port of the plug-in's range that is free when chosen.
int freePort() {
    HeldPort held;
    return held.port;
}

std::string listeningOn(int port) { return "Fontis: listening for UDP on 127.0.0.1:" + std::to_string(port) + "\n"; }

// The pool plug-in on loopback with `fontis` added to its parameters; "score"
// shown by a text; FeedParameter writing the field "port" into the pool
// plug-in's UDPPort (the scene's own function: paramType Scene).
std::string scene(int port, const std::string& fontis = "") {
    return R"({
  "scene": "Test/Listener",
  "functions": [
    {"plugin": "Fontis", "params": {"EnableUDP": true, "UDPHost": "127.0.0.1", "UDPPort": )" +
           std::to_string(port) + fontis + R"(}}
  ],
  "containers": [
    {"name": "Score", "geometry": {"type": "TEXT", "params": {"text": ""}},
     "functions": [{"plugin": "FeedText", "params": {"FieldName": "score"}}]},
    {"name": "Port",
     "functions": [{"plugin": "FeedParameter",
                    "params": {"FieldName": "port", "paramType": 2, "functionName": "Fontis", "paramName": "UDPPort"}}]}
  ]
})";
}

// Whether `score` became `value` (waiting for it).
bool scoreShows(fontis_test::HostProcess& host, const std::string& value) {
    return host.waitFor("Score: geometry TEXT.text: ", 30) && host.waitFor("-> \"" + value + "\"\n", 30);
}

// A new UDPPort, whether a datagram sets it by host command or FeedParameter
// writes it from data, moves the listener as at load: the new port takes
// datagrams, the old one none, and the parameter keeps the new value.
TEST(PoolListenerRun, PortSetAtRunTimeMovesTheListener) {
    struct Case {
        const char* how;
        std::string (*datagram)(int port);
        std::string (*command)(int port);
    } cases[] = {
        {"host command", [](int p) { return "0 #1*FUNCTION*Fontis*UDPPort SET " + std::to_string(p); },
         [](int p) { return "\"0 #1*FUNCTION*Fontis*UDPPort SET " + std::to_string(p) + "\" -> ok\n"; }},
        {"FeedParameter", [](int p) { return "port=" + std::to_string(p); },
         [](int p) { return "\"-1 #1*FUNCTION*Fontis*UDPPort SET " + std::to_string(p) + "\" -> ok\n"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const std::string folder = makeFolder();
        int first = -1;
        const auto host = pool_run::startListening(
            folder, [](int p) { return scene(p); }, {}, first);
        ASSERT_TRUE(host) << "no port could be bound";
        ASSERT_TRUE(host->waitFor(listeningOn(first), 30)) << host->output;
        const int second = freePort();
        ASSERT_GT(second, 0);

        fontis_test::sendDatagram(first, c.datagram(second));
        EXPECT_TRUE(host->waitFor(c.command(second), 30)) << host->output;
        ASSERT_TRUE(host->waitFor(listeningOn(second), 30)) << host->output;

        fontis_test::sendDatagram(first, "score=old;");
        fontis_test::sendDatagram(second, "score=moved;");
        EXPECT_TRUE(scoreShows(*host, "moved")) << host->output;
        // The per-frame step shows the port in use, which is the new one.
        fontis_test::sendDatagram(second, "0 #1*FUNCTION*Fontis*UDPPort GET");
        EXPECT_TRUE(host->waitFor(
            "command: \"0 #1*FUNCTION*Fontis*UDPPort GET\" -> ok: \"" + std::to_string(second) + "\"\n", 30))
            << host->output;
        EXPECT_EQ(host->output.find("\"old\""), std::string::npos) << host->output;
    }
}

// A new UDPHost moves the listener too; a name is shown with its address.
TEST(PoolListenerRun, HostSetAtRunTimeMovesTheListener) {
    const std::string folder = makeFolder();
    int port = -1;
    const auto host = pool_run::startListening(
        folder, [](int p) { return scene(p); }, {}, port);
    ASSERT_TRUE(host) << "no port could be bound";
    fontis_test::sendDatagram(port, "0 #1*FUNCTION*Fontis*UDPHost SET localhost");
    EXPECT_TRUE(host->waitFor("Fontis: listening for UDP on localhost:" + std::to_string(port) + " (127.0.0.1)\n", 30))
        << host->output;
    fontis_test::sendDatagram(port, "score=local;");
    EXPECT_TRUE(scoreShows(*host, "local")) << host->output;
}

// A port outside the parameter's limits is refused with the limits, and the
// listener stays where it is.
TEST(PoolListenerRun, PortOutsideTheLimitsIsRefused) {
    const std::string folder = makeFolder();
    int port = -1;
    const auto host = pool_run::startListening(
        folder, [](int p) { return scene(p); }, {}, port);
    ASSERT_TRUE(host) << "no port could be bound";
    fontis_test::sendDatagram(port, "0 #1*FUNCTION*Fontis*UDPPort SET 9500");
    EXPECT_TRUE(
        host->waitFor("command: \"0 #1*FUNCTION*Fontis*UDPPort SET 9500\" -> failed: value refused: 9500 is "
                      "outside the limits of UDPPort: from 7100 to 9000\n",
                      30))
        << host->output;
    fontis_test::sendDatagram(port, "score=stayed;");
    EXPECT_TRUE(scoreShows(*host, "stayed")) << host->output;
    EXPECT_EQ(host->output.find("listening for UDP on 127.0.0.1:9500"), std::string::npos) << host->output;
}

// Why a listener is off, named after the plug-in, with outside text escaped;
// nothing is said about a UDP listener that was never switched on.
TEST(PoolListenerRun, SaysWhyAListenerIsOff) {
    struct Case {
        const char* fontis;
        std::string said;
    } cases[] = {
        {R"(, "UDPHost": "no-such..host")",
         "Fontis: cannot listen for UDP on no-such..host:PORT: the host name is unknown; the UDP listener is off\n"},
        {R"(, "UDPHost": "bad\u001b[5m..host")",
         "Fontis: cannot listen for UDP on bad\\x1b[5m..host:PORT: the host name is unknown; the UDP listener is "
         "off\n"},
        {R"(, "EnableMC": true, "MCAddress": "1.1.1.1", "MCPort": 7500)",
         "Fontis: cannot listen for multicast on 1.1.1.1:7500: the group address is too short; the multicast "
         "listener is off\n"},
        {R"(, "EnableMC": true, "MCAddress": "10.10.10.10", "MCPort": 7500)",
         "Fontis: cannot listen for multicast on 10.10.10.10:7500: cannot join the group: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fontis);
        const std::string folder = makeFolder();
        const int port = freePort();
        writeFile(folder + "/scene.json", scene(port, c.fontis));
        const std::string out =
            fontis_test::runHost(pool_run::hostArgs(folder, {"--frames", "2", "--fps", "0", "--changes-only"}), folder);
        std::string said = c.said;
        if (const std::size_t at = said.find("PORT"); at != std::string::npos)
            said.replace(at, 4, std::to_string(port));
        EXPECT_NE(out.find(said), std::string::npos) << out;
        EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
        EXPECT_EQ(out.find("DataSocket"), std::string::npos) << out;
    }

    // UDP off (the default): no line at all about it.
    const std::string folder = makeFolder();
    writeFile(folder + "/scene.json", R"({"scene": "Test/Off", "functions": [{"plugin": "Fontis"}]})");
    const std::string out = fontis_test::runHost(pool_run::hostArgs(folder, {"--frames", "2", "--fps", "0"}), folder);
    EXPECT_EQ(out.find("Fontis: "), std::string::npos) << out;
}

// Multicast settings switched on by a host command take effect; a multicast
// datagram runs nothing past its first NUL byte, even a statement cut by a
// ';' right behind it.
TEST(PoolListenerRun, MulticastSwitchedOnByCommand) {
    constexpr const char* kGroup = "239.255.71.19";
    // Not the port the UDP listener will take: that one is held meanwhile.
    const int groupPort = [] {
        HeldPort forUdp, forGroup;
        return forGroup.port;
    }();
    ASSERT_GT(groupPort, 0);
    if (const std::string why = pool_group::multicastUnavailable(kGroup, groupPort); !why.empty())
        MACHINE_SKIP() << why;
    const std::string folder = makeFolder();
    const std::string fontis =
        R"(, "EnableMC": false, "MCAddress": ")" + std::string(kGroup) + R"(", "MCPort": )" + std::to_string(groupPort);
    int port = -1;
    const auto host = pool_run::startListening(
        folder,
        [&](int p) {
            std::string json = scene(p, fontis);
            // Four texts under X, one for each element of x.
            const std::string x = R"(,
    {"name": "X", "functions": [{"plugin": "FeedText", "params": {"FieldName": "x[4]"}}], "children": [
      {"name": "A", "geometry": {"type": "TEXT", "params": {"text": ""}}},
      {"name": "B", "geometry": {"type": "TEXT", "params": {"text": ""}}},
      {"name": "C", "geometry": {"type": "TEXT", "params": {"text": ""}}},
      {"name": "D", "geometry": {"type": "TEXT", "params": {"text": ""}}}]}
  ]
})";
            json.replace(json.rfind("\n  ]\n}"), std::string::npos, x);
            return json;
        },
        {}, port);
    ASSERT_TRUE(host) << "no port could be bound";

    fontis_test::sendDatagram(port, "0 #1*FUNCTION*Fontis*EnableMC SET 1");
    ASSERT_TRUE(host->waitFor(
        "Fontis: listening for multicast on " + std::string(kGroup) + ":" + std::to_string(groupPort) + " (", 30))
        << host->output;

    ASSERT_TRUE(pool_group::sendToGroup(kGroup, groupPort, std::string("x[3]=e\0;x[0]=pwn", 16)));
    EXPECT_TRUE(host->waitFor("X/D: geometry TEXT.text: \"\" -> \"e\"\n", 30)) << host->output;
    ASSERT_TRUE(pool_group::sendToGroup(kGroup, groupPort, "score=after;"));
    EXPECT_TRUE(scoreShows(*host, "after")) << host->output;
    EXPECT_EQ(host->output.find("pwn"), std::string::npos) << host->output;
}

}  // namespace
