// Pool commands over an IPv4 multicast group, sent and received on this
// machine. Skipped where the machine cannot join a group and loop a datagram
// back to itself (some containers and CI runners).
#include <poll.h>

#include <cstring>

#include "pool_test_support.h"
#include "test_support/machine_skip.h"

using namespace pool_test;

namespace {

constexpr const char* kGroup = "239.255.71.17";

// Everything stays on this machine: the group is joined and sent to on the
// loopback interface, with TTL 0.
constexpr const char* kInterface = "127.0.0.1";

int groupSender() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const unsigned char loop = 1;
    const unsigned char ttl = 0;
    in_addr loopback{};
    loopback.s_addr = htonl(INADDR_LOOPBACK);
    ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof loop);
    ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl);
    ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &loopback, sizeof loopback);
    return fd;
}

bool sendToGroup(int port, const std::string& text) {
    const int fd = groupSender();
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, kGroup, &a.sin_addr);
    const ssize_t n = ::sendto(fd, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::close(fd);
    return n == static_cast<ssize_t>(text.size());
}

// Empty when this machine can join the group and hear its own datagram; else why not.
std::string multicastUnavailable(int port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    std::string reason;
    ip_mreq m{};
    ::inet_pton(AF_INET, kGroup, &m.imr_multiaddr);
    m.imr_interface.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        reason = std::string("bind failed: ") + std::strerror(errno);
    else if (::setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &m, sizeof m) != 0)
        reason = std::string("cannot join a multicast group: ") + std::strerror(errno);
    else if (!sendToGroup(port, "probe"))
        reason = std::string("cannot send to a multicast group: ") + std::strerror(errno);
    else {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 500) != 1) reason = "a multicast datagram does not loop back on this machine";
    }
    ::close(fd);
    return reason;
}

class PoolMulticastTest : public PoolTest {
protected:
    void SetUp() override {
        // The pool plug-in's listener joins on the interface this names.
        ::setenv("FONTIS_MULTICAST_INTERFACE", kInterface, 1);
        PoolTest::SetUp();
        port = freeUdpPort(7601);
        const std::string why = multicastUnavailable(port);
        if (!why.empty()) MACHINE_SKIP() << why;
        set("MCAddress", kGroup);
        set("MCPort", std::to_string(port));
        set("EnableMC", "1");
    }
    void TearDown() override {
        if (h && h->valid(fontis)) set("EnableMC", "0");
    }
    int port = 0;
};

}  // namespace

TEST_F(PoolMulticastTest, EachDatagramIsOneMessage) {
    declare({"mc1", "mc2", "mc3"});
    const auto redraws = h->redraws(scene);
    ASSERT_TRUE(sendToGroup(port, "mc1=long value"));
    ASSERT_TRUE(sendToGroup(port, std::string("mc2=a\0mc3=b", 11)));
    ASSERT_TRUE(sendToGroup(port, "mc1=x"));
    ::usleep(20000);
    h->run_frames(1);
    EXPECT_EQ(query(fontis, "mc1;mc2;mc3"), "mc1=x;\nmc2=a;\nmc3=;\n")
        << "a short datagram leaves no tail; a NUL ends the text";
    EXPECT_EQ(h->redraws(scene), redraws + 1);
}

TEST_F(PoolMulticastTest, PrefixesAndHostCommands) {
    declare({"mcs", "mcd"});
    ASSERT_TRUE(sendToGroup(port, "mcs=5"));
    ASSERT_TRUE(sendToGroup(port, "C mcd=mcs"));
    ASSERT_TRUE(sendToGroup(port, "0 MAIN*ONAIR GET_INFO"));
    ASSERT_TRUE(sendToGroup(port, "nope=1;mcs={6"));
    ::usleep(20000);
    set("DebugMC", "1");
    ::testing::internal::CaptureStdout();
    h->run_frames(1);
    // Each shown escaped, then what in it does not parse and what changed nothing.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Fontis Multicast: mcs=5\nFontis Multicast: C mcd=mcs\nFontis Multicast: 0 MAIN*ONAIR GET_INFO\n"
              "Fontis Multicast: nope=1;mcs={6\n"
              "Fontis Multicast: datagram does not parse: a \"{\" is not closed\n"
              "Fontis Multicast: statement \"nope=1\" changed nothing: field \"nope\" does not exist\n");
    EXPECT_EQ(query(fontis, "mcd"), "mcd=5;\n");
    EXPECT_TRUE(commandLogged("0 MAIN*ONAIR GET_INFO"));
}

TEST_F(PoolMulticastTest, SwitchedOffListenerTakesNothing) {
    declare({"mcoff"});
    set("EnableMC", "0");
    sendToGroup(port, "mcoff=1");
    ::usleep(20000);
    h->run_frames(1);
    EXPECT_EQ(query(fontis, "mcoff"), "mcoff=;\n");
}
