// The feedback example scene run by kestra-host: a pool command sent to its
// UDP listener comes back out of the feedback plug-in.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "test_support/host_run.h"

namespace {

sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    return a;
}

TEST(FeedbackExample, ARelayedScoreComesBackOut) {
    const int out = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at = loopback(7127);
    ASSERT_EQ(::bind(out, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);

    const std::string command = std::string(KESTRA_HOST_PROGRAM) + " run " FONTIS_SOURCE_DIR
                                "/examples/feedback/feedback.json --frames 600 --fps 100 --plugins " FONTIS_PLUGIN_DIR
                                " 2>&1";
    test_support::HostRun host(command);
    ASSERT_TRUE(host.waitFor("loaded")) << host.finish();

    // Send until the relayed datagram arrives (bounded by the run's frames).
    const int in = ::socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in to = loopback(7126);
    std::string received;
    for (int attempt = 0; attempt < 60 && received.empty(); ++attempt) {
        ::sendto(in, "score=3;", 8, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        pollfd p{out, POLLIN, 0};
        if (::poll(&p, 1, 100) > 0) {
            char buf[256];
            const ssize_t n = ::recv(out, buf, sizeof buf, 0);
            if (n > 0) received.assign(buf, static_cast<std::size_t>(n));
        }
    }
    const std::string output = host.finish();
    ::close(in);
    ::close(out);
    EXPECT_EQ(received, std::string("score=3\0", 8)) << output;
    EXPECT_NE(output.find("\"Score 3\""), std::string::npos) << output;
}

}  // namespace
