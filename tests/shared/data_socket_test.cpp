/*
 * Checks DataSocket, a UDP listener: each receive() joins the datagrams waiting on its bound port
 * into one text with ';' between them, and datagrams() records each datagram's offset and length
 * in that text. The fixtures bind a listener on a free loopback port, send through UdpSender, and
 * call settle() between sending and polling. The tests cover how datagrams are joined and where
 * separators and NULs end up, and handing the text out through takeMessage. They also cover
 * rebinding and port 0, host and bind failures with their failure() text, open descriptor counts,
 * and the per-poll caps on datagrams and on bytes.
 */
#include "fontis_shared/DataSocket.h"

#include "test_support/machine_skip.h"
#include "udp_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using fontis::DataSocket;
using fontis::test::freeUdpPort;
using fontis::test::settle;
using fontis::test::UdpSender;

constexpr const char* kLoopback = "127.0.0.1";

// Binds `socket` to a free loopback port; retries when another test grabbed it.
int bindOnLoopback(DataSocket& socket) {
    socket.setHost(kLoopback);
    // Each attempt takes a fresh port from freeUdpPort. After 20 failed binds the function returns
    // -1, which the callers' ASSERT_GT(port, 0) turns into a test failure.
    for (int attempt = 0; attempt < 20; ++attempt) {
        socket.setPort(freeUdpPort());
        if (socket.bind()) {
            return socket.getPort();
        }
    }
    return -1;
}

// Copies exactly length() bytes from message(), so the text is taken by its length and not up to a
// NUL. A poll that yields nothing gives the empty string, which the tests read as "nothing
// waiting".
std::string pollOnce(DataSocket& socket) {
    return socket.receive() ? std::string(socket.message(), socket.length()) : std::string();
}

class DataSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        port = bindOnLoopback(listener);
        ASSERT_GT(port, 0);
    }
    // Stops the test at the first failed send. It settles once for the whole batch, so a single
    // poll afterwards can see every datagram.
    void sendAll(std::initializer_list<std::string_view> datagrams) {
        for (const auto& d : datagrams) {
            ASSERT_TRUE(sender.send(kLoopback, port, d));
        }
        settle();
    }

    DataSocket listener;
    UdpSender sender;
    int port = -1;
};

// One row of the join table: the datagrams sent in order, the text one poll must yield, and the
// strings the datagrams() offsets must cut out of that text.
struct JoinCase {
    const char* name;
    std::vector<std::string> datagrams;
    std::string joined;
    std::vector<std::string> parts;  // each datagram's own text within the joined one
};

// The records say nothing about which buffer they belong to, so `text` must be the one they
// describe: message() itself or a copy made by takeMessage.
std::vector<std::string> partsOf(const char* text, const std::vector<DataSocket::Datagram>& datagrams) {
    std::vector<std::string> parts;
    for (const auto& d : datagrams) {
        parts.emplace_back(text + d.offset, d.length);
    }
    return parts;
}

class DataSocketJoin : public DataSocketTest, public ::testing::WithParamInterface<JoinCase> {};

// The second poll must yield nothing and clear datagrams(), so the records describe only the most
// recent poll.
TEST_P(DataSocketJoin, OnePollJoinsEveryWaitingDatagram) {
    for (const auto& d : GetParam().datagrams) {
        ASSERT_TRUE(sender.send(kLoopback, port, d));
    }
    settle();
    EXPECT_EQ(pollOnce(listener), GetParam().joined);
    EXPECT_EQ(partsOf(listener.message(), listener.datagrams()), GetParam().parts);
    EXPECT_EQ(pollOnce(listener), "");
    EXPECT_TRUE(listener.datagrams().empty());
}

// Traced rows: for "x=1" and "y=2" the poll adds a ';' between them, which belongs to neither
// part. For "a=1;" then "b=2" it adds no second ';'. A NUL becomes ';' and stays inside its own
// datagram's part: "a=1\0b=2" gives the single part "a=1;b=2". An empty datagram adds neither a
// part nor a separator.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataSocketJoin,
    ::testing::Values(JoinCase{"ends_with_semicolon", {"a=1;", "b=2"}, "a=1;b=2", {"a=1;", "b=2"}},
                      JoinCase{"no_separator_sent", {"x=1", "y=2"}, "x=1;y=2", {"x=1", "y=2"}},
                      JoinCase{"trailing_nul", {std::string("a=1\0", 4)}, "a=1;", {"a=1;"}},
                      JoinCase{"nul_between", {std::string("a=1\0b=2", 7)}, "a=1;b=2", {"a=1;b=2"}},
                      JoinCase{"nul_then_next", {std::string("a=1\0", 4), "b=2"}, "a=1;b=2", {"a=1;", "b=2"}},
                      JoinCase{"empty_datagram_skipped", {"a=1", "", "b=2"}, "a=1;b=2", {"a=1", "b=2"}},
                      JoinCase{"three", {"s=1", "t=2", "u=3"}, "s=1;t=2;u=3", {"s=1", "t=2", "u=3"}},
                      JoinCase{"prefixes_stay_at_their_start",
                               {"x=1", "0 MAIN", "C b=a"},
                               "x=1;0 MAIN;C b=a",
                               {"x=1", "0 MAIN", "C b=a"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The 8-byte text is copied into dest with a terminator, and the byte count is returned. The
// listener is left empty while datagrams() still describes the copy. A second take has nothing and
// returns 0.
TEST_F(DataSocketTest, TakeMessageMovesTextAndEmpties) {
    sendAll({"score=3;"});
    ASSERT_TRUE(listener.receive());
    char dest[DataSocket::kBufferSize + 1];
    EXPECT_EQ(listener.takeMessage(dest, sizeof dest), 8);
    EXPECT_STREQ(dest, "score=3;");
    EXPECT_EQ(partsOf(dest, listener.datagrams()), std::vector<std::string>{"score=3;"});
    EXPECT_EQ(listener.length(), 0);
    EXPECT_EQ(listener.takeMessage(dest, sizeof dest), 0);
}

// "long=123456" is 11 bytes and dest holds 8, so takeMessage returns 0, leaves dest as it was, and
// reports "dropped" on stderr.
TEST_F(DataSocketTest, TakeMessageRefusesWhatDoesNotFit) {
    sendAll({"long=123456"});
    ASSERT_TRUE(listener.receive());
    char dest[8] = "keep";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(listener.takeMessage(dest, sizeof dest), 0);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("dropped"), std::string::npos);
    EXPECT_STREQ(dest, "keep");
}

// bind() on an already bound listener, with the same host and port, loses "old=1": the first poll
// after it finds nothing, and only datagrams sent afterwards arrive.
TEST_F(DataSocketTest, RebindDropsQueuedDatagrams) {
    sendAll({"old=1"});
    ASSERT_TRUE(listener.bind());
    EXPECT_FALSE(listener.receive());
    sendAll({"new=2"});
    EXPECT_EQ(pollOnce(listener), "new=2");
}

// A bind that works says nothing: a line on every bind read like an error.
TEST_F(DataSocketTest, BindThatWorksIsQuiet) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(listener.bind());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// setPort(0) makes the next bind fail, and that bind also closes the socket bound in SetUp. Port 0
// is therefore how the listener is switched off.
TEST_F(DataSocketTest, PortZeroSwitchesOff) {
    listener.setPort(0);
    EXPECT_FALSE(listener.bind());
    EXPECT_FALSE(listener.isBound());
    EXPECT_FALSE(listener.isOpen());  // the earlier port is let go too
    EXPECT_FALSE(listener.receive());
}

// A fresh socket reports port -1 and is never polled, even after a bind to port 0.
TEST(DataSocket, NeverBoundNeverPolls) {
    DataSocket idle;
    EXPECT_EQ(idle.getPort(), -1);
    EXPECT_FALSE(idle.isOpen());
    EXPECT_FALSE(idle.receive());
    idle.setPort(0);
    EXPECT_FALSE(idle.bind());
    EXPECT_FALSE(idle.receive());
}

// Host names of up to 31 characters are accepted. A longer one is refused by setHost, and the
// following bind fails with the reason given in failure().
TEST(DataSocket, LongHostIsRefused) {
    DataSocket socket;
    EXPECT_FALSE(socket.setHost(std::string(40, 'h').c_str()));
    socket.setPort(freeUdpPort());
    EXPECT_FALSE(socket.bind());
    EXPECT_EQ(socket.failure(), "a host name of 40 characters is longer than 31");
    EXPECT_FALSE(socket.isOpen());

    EXPECT_TRUE(socket.setHost(std::string(31, 'h').c_str()));
    EXPECT_EQ(std::string(socket.getHost()), std::string(31, 'h'));
}

TEST(DataSocket, UnknownHostClosesTheSocket) {
    DataSocket socket;
    // A name the resolver refuses before asking any server: the tests send
    // nothing off this machine, not even a name query.
    socket.setHost("no-such..host");
    socket.setPort(freeUdpPort());
    // The owner names the host and itself: the listener prints nothing.
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    // The failure goes into failure() rather than onto either stream, and the socket is left
    // closed.
    EXPECT_FALSE(socket.bind());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(socket.failure(), "the host name is unknown");
    EXPECT_FALSE(socket.isOpen());
    EXPECT_FALSE(socket.receive());
}

// Five failed binds to the port held by `first` leave the descriptor count unchanged, so each
// failing bind closes what it opened. failure() keeps the system error text, and address() keeps
// the host it tried.
TEST(DataSocket, BindFailureClosesTheSocket) {
    DataSocket first;
    const int port = bindOnLoopback(first);
    ASSERT_GT(port, 0);
    const int before = fontis::test::openDescriptorCount();
    DataSocket second;
    second.setHost(kLoopback);
    second.setPort(port);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(second.bind());
    }
    EXPECT_EQ(second.failure(), "Address already in use (error 98)");
    EXPECT_EQ(second.address(), "127.0.0.1");
    EXPECT_FALSE(second.isOpen());
    EXPECT_EQ(fontis::test::openDescriptorCount(), before);
}

// While bound, the socket holds exactly one more descriptor, a rebind keeps it at one, and
// destruction gives it back.
TEST(DataSocket, DestructionClosesTheSocket) {
    const int before = fontis::test::openDescriptorCount();
    {
        DataSocket socket;
        ASSERT_GT(bindOnLoopback(socket), 0);
        EXPECT_EQ(fontis::test::openDescriptorCount(), before + 1);
        ASSERT_GT(bindOnLoopback(socket), 0);  // a rebind replaces, never adds
        EXPECT_EQ(fontis::test::openDescriptorCount(), before + 1);
    }
    EXPECT_EQ(fontis::test::openDescriptorCount(), before);
}

// A tiny buffer stands in for the full one: the rules do not depend on its size.
class SmallDataSocket : public DataSocketTest {
protected:
    void SetUp() override {
        port = bindOnLoopback(small);
        ASSERT_GT(port, 0);
    }
    // Built with a buffer size of 16: FullBufferIsTerminated shows it holds 16 bytes of text plus
    // a terminator.
    DataSocket small{16};
};

// The 40-byte datagram exceeds the 16-byte buffer. It is dropped whole with a note on stderr, and
// the same poll still returns the "ok=1" behind it.
TEST_F(SmallDataSocket, OversizeDatagramIsRefusedNotCut) {
    sendAll({std::string(40, 'x'), "ok=1"});
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(pollOnce(small), "ok=1");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("datagram of 40 bytes dropped"), std::string::npos) << err;
}

// The first 10 bytes fit. The second datagram would need 10 more plus a separator, 21 in all,
// which is over 16, so it is kept for the next poll rather than cut.
TEST_F(SmallDataSocket, DatagramThatDoesNotFitWaitsForNextPoll) {
    sendAll({"aaaaaaaaaa", "bbbbbbbbbb"});
    EXPECT_EQ(pollOnce(small), "aaaaaaaaaa");
    EXPECT_EQ(pollOnce(small), "bbbbbbbbbb");
}

TEST_F(SmallDataSocket, FullBufferIsTerminated) {
    sendAll({std::string(16, 'f')});
    EXPECT_EQ(pollOnce(small), std::string(16, 'f'));
    EXPECT_EQ(small.message()[16], '\0');
}

// The lambda counts statements as ';' count plus one, since "v=1" has no ';' of its own. The first
// poll must take exactly kMaxDatagramsPerPoll datagrams and the second the 5 left over.
TEST_F(DataSocketTest, PollTakesAtMostTheCap) {
    const int extra = 5;
    for (int i = 0; i < DataSocket::kMaxDatagramsPerPoll + extra; ++i) {
        ASSERT_TRUE(sender.send(kLoopback, port, "v=1"));
    }
    settle();
    auto statements = [](const std::string& text) {
        return text.empty() ? 0 : 1 + static_cast<int>(std::count(text.begin(), text.end(), ';'));
    };
    EXPECT_EQ(statements(pollOnce(listener)), DataSocket::kMaxDatagramsPerPoll);
    EXPECT_EQ(statements(pollOnce(listener)), extra);
}

}  // namespace

namespace {

// The byte budget of a poll: datagrams read in one batch that do not fit the
// room left wait, in order, for the next poll; none is cut or lost.
TEST_F(DataSocketTest, DatagramsBeyondTheByteBudgetWaitInOrder) {
    std::vector<std::string> sent;
    // Each datagram is filled with its own letter, so the order of the parts is visible after the
    // two polls are joined.
    for (char c : {'a', 'b', 'c', 'd', 'e'}) sent.push_back(std::string(60000, c));
    for (const std::string& d : sent) ASSERT_TRUE(sender.send(kLoopback, port, d));
    settle();
    ASSERT_TRUE(listener.receive());
    std::vector<std::string> got = partsOf(listener.message(), listener.datagrams());
    EXPECT_EQ(got.size(), 3u);  // 3 x 60,000 bytes and separators fit 204,800
    // Four datagrams would need at least 240,000 bytes, which is over the budget, so 'd' and 'e'
    // come in the next poll. A third poll finds nothing.
    ASSERT_TRUE(listener.receive());
    for (const std::string& d : partsOf(listener.message(), listener.datagrams())) got.push_back(d);
    EXPECT_EQ(got, sent);
    EXPECT_FALSE(listener.receive());
}

// A burst far beyond the old per-poll share is taken over a few polls, in
// arrival order, when the receive queue holds it.
TEST_F(DataSocketTest, BurstIsTakenOverFewPollsInOrder) {
    constexpr int kBurst = 10000;
    // The threshold is 10000 × 832 × 21 / 20 = 8,736,000 bytes. With a smaller receive queue the
    // test is skipped instead of failing.
    if (listener.receiveBufferBytes() < kBurst * 832 * 21 / 20)
        MACHINE_SKIP() << "receive queue of " << listener.receiveBufferBytes()
                       << " bytes: raise net.core.rmem_max to 8388608 or run with CAP_NET_ADMIN";
    for (int i = 0; i < kBurst; ++i) ASSERT_TRUE(sender.send(kLoopback, port, "v=" + std::to_string(i)));
    settle();
    int next = 0;
    int polls = 0;
    // `next` carries the expected sequence number across polls, so a lost, duplicated or reordered
    // datagram fails the check.
    while (listener.receive()) {
        ++polls;
        EXPECT_LE(static_cast<int>(listener.datagrams().size()), DataSocket::kMaxDatagramsPerPoll);
        for (const std::string& d : partsOf(listener.message(), listener.datagrams()))
            EXPECT_EQ(d, "v=" + std::to_string(next++));
    }
    EXPECT_EQ(next, kBurst);
    // (a + b - 1) / b rounds up, so every poll but the last must be full. For example, if the cap
    // were 1000, that is 10 polls.
    EXPECT_EQ(polls, (kBurst + DataSocket::kMaxDatagramsPerPoll - 1) / DataSocket::kMaxDatagramsPerPoll);
}

}  // namespace
