/*
 * Checks CMultiCast, which joins an IPv4 multicast group on a port and returns one datagram per
 * receive() call. Callers set the address, interface and port, then call open(), which joins the
 * group; when it cannot, failure() holds the reason. The fixture joins an administratively scoped
 * group on the loopback interface and skips the test when the machine cannot join, then sends
 * through UdpSender and settles before reading. The tests cover refused addresses and interfaces,
 * descriptor counts across failed joins and reopening, the NUL and oversize rules of receive(),
 * and the per-poll cap.
 */
#include "fontis_shared/MultiCast.h"

#include "test_support/machine_skip.h"
#include "udp_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using fontis::CMultiCast;
using fontis::test::freeUdpPort;
using fontis::test::openDescriptorCount;
using fontis::test::settle;
using fontis::test::UdpSender;

// An administratively scoped group no other test of this project uses.
constexpr const char* kGroup = "239.255.71.24";

TEST(MultiCast, ShortAddressIsNotAGroup) {
    CMultiCast group;
    group.setPort(freeUdpPort());
    group.setAddress("1.1.1.1");
    EXPECT_FALSE(group.open());
    EXPECT_FALSE(group.isOpen());
    EXPECT_EQ(group.failure(), "the group address is too short");
    char buffer[16];
    ::testing::internal::CaptureStdout();
    // On a closed listener receive() returns -1, which is distinct from the 0 meaning "nothing
    // waiting".
    EXPECT_EQ(group.receive(buffer, sizeof buffer), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");  // a closed listener is not polled
}

TEST(MultiCast, InterfaceIsANameOrAnAddressItHolds) {
    CMultiCast group;
    ::testing::internal::CaptureStdout();
    // Accepted: the name of an interface that has an IPv4 address, an address held by one of this
    // machine's interfaces, or the empty string. Refusals return false and are explained on
    // stdout.
    EXPECT_FALSE(group.setInterface("loopback"));
    EXPECT_FALSE(group.setInterface("203.0.113.7"));
    const std::string said = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("multicast listener: \"loopback\" is neither an IPv4 address nor an interface with one"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("\"203.0.113.7\" is no address of an interface of this machine"), std::string::npos) << said;
    EXPECT_TRUE(group.setInterface("lo"));
    EXPECT_TRUE(group.setInterface("127.0.0.1"));
    EXPECT_TRUE(group.setInterface(""));
}

TEST(MultiCast, PortZeroDoesNotOpen) {
    CMultiCast group;
    group.setPort(0);
    group.setAddress(kGroup);
    EXPECT_FALSE(group.open());
}

TEST(MultiCast, FailedJoinLeavesNoDescriptor) {
    CMultiCast group;
    group.setPort(freeUdpPort());
    group.setAddress("10.10.10.10");  // long enough, but not a group
    const int before = openDescriptorCount();
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(group.open());
    }
    EXPECT_EQ(group.failure().rfind("cannot join the group: ", 0), 0u) << group.failure();
    EXPECT_FALSE(group.isOpen());
    EXPECT_EQ(openDescriptorCount(), before);
}

// The 36-character address is refused and the stored address stays empty. The next open() reports
// the refused length.
TEST(MultiCast, OverlongAddressIsRefused) {
    CMultiCast group;
    EXPECT_FALSE(group.setAddress(std::string(36, '1').c_str()));
    EXPECT_STREQ(group.getAddress(), "");
    group.setPort(freeUdpPort());
    EXPECT_FALSE(group.open());
    EXPECT_EQ(group.failure(), "a group address of 36 characters is longer than 35");
}

// Joins kGroup on a free port; skips the test when this machine cannot join.
class MultiCastOnGroup : public ::testing::Test {
protected:
    void SetUp() override {
        group.setAddress(kGroup);
        // Multicast stays on this machine: join and send on the loopback interface.
        ASSERT_TRUE(group.setInterface("127.0.0.1"));
        ::testing::internal::CaptureStdout();
        // Up to 10 free ports are tried. Stdout is captured so that the messages from failed opens
        // can be quoted in the skip reason.
        for (int attempt = 0; attempt < 10 && !group.isOpen(); ++attempt) {
            port = freeUdpPort();
            group.setPort(port);
            group.open();
        }
        const std::string said = ::testing::internal::GetCapturedStdout();
        if (!group.isOpen()) {
            MACHINE_SKIP() << "this machine cannot join multicast group " << kGroup
                           << " (no multicast route?): " << said;
        }
    }
    void sendAll(std::initializer_list<std::string_view> datagrams) {
        for (const auto& d : datagrams) {
            ASSERT_TRUE(sender.send(kGroup, port, d));
        }
        settle();
    }
    // Reads at most `size` bytes into buffer. Both 0 and -1 come back as the empty string.
    std::string next(std::size_t size = sizeof buffer) {
        const int got = group.receive(buffer, size);
        return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
    }

    CMultiCast group;
    UdpSender sender;
    int port = -1;
    char buffer[256] = {};
};

TEST_F(MultiCastOnGroup, OneDatagramPerReceive) {
    sendAll({"a=1;", "b=2"});
    EXPECT_EQ(next(), "a=1;");
    EXPECT_EQ(next(), "b=2");
    // 0, not -1: the group is still open and simply has nothing waiting.
    EXPECT_EQ(group.receive(buffer, sizeof buffer), 0);
}

TEST_F(MultiCastOnGroup, ShortDatagramLeavesNoTail) {
    sendAll({"long=1234567", "s=1"});
    EXPECT_EQ(next(), "long=1234567");
    EXPECT_EQ(next(), "s=1");
    // The 3-byte datagram is terminated in the buffer, so nothing of the earlier 12-byte one shows
    // through.
    EXPECT_STREQ(buffer, "s=1");
}

TEST_F(MultiCastOnGroup, TextEndsAtNul) {
    sendAll({std::string("a=1\0b=2", 7)});
    // The return value counts all 7 bytes, but the text in the buffer ends at the NUL.
    EXPECT_EQ(group.receive(buffer, sizeof buffer), 7);
    EXPECT_STREQ(buffer, "a=1");
}

TEST_F(MultiCastOnGroup, OversizeDatagramIsRefusedNotCut) {
    sendAll({std::string(20, 'x'), "ok=1"});
    ::testing::internal::CaptureStdout();
    // With room for 8 bytes, the 20-byte datagram is dropped whole and noted on stdout. The same
    // receive() call then returns "ok=1".
    EXPECT_EQ(next(8), "ok=1");
    const std::string said = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("datagram of 20 bytes dropped"), std::string::npos) << said;
}

TEST_F(MultiCastOnGroup, CallerLoopStopsAtTheCap) {
    const int extra = 5;
    for (int i = 0; i < CMultiCast::kMaxDatagramsPerPoll + extra; ++i) {
        ASSERT_TRUE(sender.send(kGroup, port, "v=1"));
    }
    settle();
    // Counts calls until receive() stops returning a positive length. The first drain stops after
    // kMaxDatagramsPerPoll even though 5 more are waiting, and the second drain gets those 5.
    auto drain = [this] {
        int count = 0;
        while (group.receive(buffer, sizeof buffer) > 0) {
            ++count;
        }
        return count;
    };
    EXPECT_EQ(drain(), CMultiCast::kMaxDatagramsPerPoll);
    EXPECT_EQ(drain(), extra);
}

TEST_F(MultiCastOnGroup, ReopenAndCloseLeaveNoDescriptor) {
    const int before = openDescriptorCount();
    // Opening an open group replaces its socket, so the count stays the same. close() then
    // releases that one descriptor.
    EXPECT_TRUE(group.open());
    EXPECT_TRUE(group.open());
    EXPECT_EQ(openDescriptorCount(), before);
    group.close();
    EXPECT_FALSE(group.isOpen());
    EXPECT_EQ(openDescriptorCount(), before - 1);
    EXPECT_EQ(group.receive(buffer, sizeof buffer), -1);
}

TEST_F(MultiCastOnGroup, HelpersWorkOnAnOpenGroup) {
    EXPECT_TRUE(group.setTtl(0));
    // The send goes out on the group's own socket, returns the 3 bytes sent, and the datagram
    // comes back to this listener.
    EXPECT_EQ(group.send(kGroup, port, "h=1", 3), 3);
    settle();
    EXPECT_EQ(next(), "h=1");
    EXPECT_TRUE(group.leaveGroup());
}

}  // namespace
