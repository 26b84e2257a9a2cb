// The feedback and devices examples run by kestra-host: a pool command sent to
// the pool listener comes back out of the feedback plug-in, and a clock frame
// on a pseudo-terminal reaches the scene.
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>

#include <string>

#include "test_support/complaint_lines.h"
#include "test_support/host_process.h"
#include "test_support/reserved_port.h"
#include "test_support/scene_copy.h"

namespace {

const std::string kExamples = std::string(FONTIS_SOURCE_DIR) + "/examples/";

TEST(FeedbackExample, ARelayedScoreComesBackOut) {
    // The relay's receiver on a port the kernel picks, the pool listener on a
    // reserved one: the scene's fixed ports are replaced in a copy.
    const int out = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    ASSERT_EQ(::bind(out, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    ASSERT_EQ(::getsockname(out, reinterpret_cast<sockaddr*>(&at), &size), 0);
    const int listener = test_support::reserveUdpPort();
    const std::string scene =
        test_support::sceneCopy(kExamples + "feedback/feedback.json",
                                {{"\"UDPPort\": 7126", "\"UDPPort\": " + std::to_string(listener)},
                                 {"\"DstPort\": 7127", "\"DstPort\": " + std::to_string(ntohs(at.sin_port))}});

    fontis_test::HostProcess host({KESTRA_HOST_PROGRAM, "run", scene, "--fps", "50", "--plugins", FONTIS_PLUGIN_DIR});
    ASSERT_TRUE(host.waitFor("loaded", 60)) << host.output;
    // Send until the relayed datagram arrives (bounded).
    std::string received;
    for (int attempt = 0; attempt < 100 && received.empty(); ++attempt) {
        fontis_test::sendDatagram(listener, "score=3;");
        pollfd p{out, POLLIN, 0};
        if (::poll(&p, 1, 100) > 0) {
            char buf[256];
            const ssize_t n = ::recv(out, buf, sizeof buf, 0);
            if (n > 0) received.assign(buf, static_cast<std::size_t>(n));
        }
    }
    ::close(out);
    EXPECT_EQ(received, std::string("score=3\0", 8));
    EXPECT_TRUE(host.waitFor("\"Score 3\"", 30)) << host.output;
    EXPECT_EQ(fontis_test::complaintLines(host.output), "");
}

TEST(DevicesExample, AClockFrameOnAPseudoTerminalReachesTheScene) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ::grantpt(master);
    ::unlockpt(master);
    const char* terminal = ::ptsname(master);
    ASSERT_NE(terminal, nullptr);
    // Its pool listener on a reserved port, apart from the other tests'.
    const std::string scene = test_support::sceneCopy(
        kExamples + "devices/devices.json",
        {{"\"UDPPort\": 7130", "\"UDPPort\": " + std::to_string(test_support::reserveUdpPort())}});
    fontis_test::HostProcess host({KESTRA_HOST_PROGRAM, "run", scene, "--fps", "50", "--plugins", FONTIS_PLUGIN_DIR},
                                  {}, {std::string("FONTIS_SERIAL_PORT_3=") + terminal});
    ASSERT_TRUE(host.waitFor("loaded", 60)) << host.output;
    const std::string frame =
        "\x02"
        "01234x";
    bool shown = false;
    for (int attempt = 0; attempt < 20 && !shown; ++attempt) {
        ASSERT_EQ(::write(master, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
        shown = host.waitFor("Clock: geometry TEXT.text: \"\" -> \"23\"", 1);
    }
    EXPECT_TRUE(shown) << host.output;
    EXPECT_EQ(fontis_test::complaintLines(host.output), "");
    ::close(master);
}

}  // namespace
