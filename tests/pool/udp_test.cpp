// Pool commands over UDP on loopback, through the real module in the host.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fontis_shared/DataSocket.h"
#include "pool_test_support.h"
#include "test_support/machine_skip.h"

using namespace pool_test;

namespace {

// Splits on ';' and keeps empty pieces: "a;b" gives {"a","b"}, "a;" gives {"a",""}, and "" gives
// {""}.
std::vector<std::string> splitNames(const std::string& names) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t at; (at = names.find(';', from)) != std::string::npos; from = at + 1)
        out.push_back(names.substr(from, at - from));
    out.push_back(names.substr(from));
    return out;
}

class PoolUdpTest : public PoolTest {
protected:
    // Host and port are set before EnableUDP, so the listener is switched on with both already in
    // place.
    void listen(int from) {
        port = freeUdpPort(from);
        set("UDPHost", "127.0.0.1");
        set("UDPPort", std::to_string(port));
        set("EnableUDP", "1");
    }
    // The port chosen by listen or set directly by a test; 0 until then.
    int port = 0;
};

}  // namespace

TEST_F(PoolUdpTest, AssignmentLandsInTheNextFrame) {
    listen(7201);
    declare({"score"});
    // One frame first, so the redraw baseline below excludes start-up work.
    h->run_frames(1);
    const auto redraws = h->redraws(scene);
    sendDatagram(port, "score=3;");
    // A datagram is only received by the socket until a frame runs, so the pool still has the
    // empty value.
    EXPECT_EQ(query(fontis, "score"), "score=;\n");
    set("DebugUDP", "1");
    ::testing::internal::CaptureStdout();
    h->run_frames(1);
    // DebugUDP echoes each received text on stdout as it is applied.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Fontis UDP: score=3;\n");
    EXPECT_EQ(query(fontis, "score"), "score=3;\n");
    EXPECT_EQ(h->redraws(scene), redraws + 1);
    EXPECT_EQ(param("UDPPort"), std::to_string(port));
    // Data1 shows the last received text, and UDPPort the bound port.
    EXPECT_EQ(param("Data1"), "score=3;");
}

TEST_F(PoolUdpTest, SeveralDatagramsInOneFrame) {
    listen(7221);
    declare({"home", "away", "clock", "period"});
    sendDatagram(port, "home=1");
    sendDatagram(port, "away=2;");
    // The explicit length 20 keeps the '\0' (11 chars, NUL, 8 chars), which must separate two
    // statements just as ';' does. The first datagram has no trailing ';' at all.
    sendDatagram(port, std::string("clock=12:00\0period=2", 20));
    h->run_frames(1);
    EXPECT_EQ(query(fontis, "home;away;clock;period"), "home=1;\naway=2;\nclock=12:00;\nperiod=2;\n");
}

TEST_F(PoolUdpTest, CopyAndLinkPrefixes) {
    listen(7241);
    sendDatagram(port, "string:src=7;string:dst=0;string:lead=a;string:follow=b");
    h->run_frames(1);
    // "C" copies src's current value once.
    sendDatagram(port, "C dst=src");
    h->run_frames(1);
    EXPECT_EQ(query(fontis, "dst"), "dst=7;\n");
    // "L" links follow to lead, so a later change of lead shows in follow.
    sendDatagram(port, "L follow=lead");
    h->run_frames(1);
    EXPECT_EQ(query(fontis, "follow"), "follow=a;\n");
    sendDatagram(port, "lead=z");
    h->run_frames(1);
    EXPECT_EQ(query(fontis, "follow"), "follow=z;\n");
}

// Datagrams read in one frame keep their own prefixes, whatever comes before
// or after them in that frame, and run in the order they arrived.
struct MixedFrameCase {
    // Becomes the test name through PrintTo and the name generator.
    const char* name;
    std::vector<std::string> datagrams;
    std::string fields;    // declared, then queried
    std::string before;    // pool commands run before the frame
    std::string expected;  // the query's answer after the frame
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const MixedFrameCase& c, std::ostream* os) { *os << c.name; }

class PoolUdpMixedFrame : public PoolUdpTest, public ::testing::WithParamInterface<MixedFrameCase> {};

// In copy_then_plain the copy runs before cp_a=2, so cp_b keeps the 1 set before the frame. In
// plain_runs_around_copy, rc_b gets 5, rc_a's value between its two assignments.
TEST_P(PoolUdpMixedFrame, EachDatagramKeepsItsKind) {
    const MixedFrameCase& c = GetParam();
    listen(7361);
    for (const std::string& f : splitNames(c.fields)) declare({f.c_str()});
    // The before text goes straight to the Data parameter, so it is applied without UDP.
    if (!c.before.empty()) h->dispatch(fontis, kData, textArg(c.before.c_str()), 0);
    h->run_frames(1);
    // Clears the logs, so only commands from the frame under test are counted.
    h->clear_logs();
    std::string joined;
    for (const std::string& d : c.datagrams) {
        sendDatagram(port, d);
        // Received texts join with ';' in arrival order, which Data1 must show.
        joined += (joined.empty() ? "" : ";") + d;
    }
    h->run_frames(1);
    EXPECT_EQ(query(fontis, c.fields), c.expected);
    EXPECT_EQ(param("Data1"), joined);
    std::vector<std::string> sent;
    for (const auto& command : h->commands()) sent.push_back(command.text);
    // A case holds a host command when its first or last datagram starts with "0 ". Exactly that
    // command must then reach the interpreter, and no command at all otherwise.
    const bool hostCommand = c.datagrams.front().rfind("0 ", 0) == 0 || c.datagrams.back().rfind("0 ", 0) == 0;
    EXPECT_EQ(sent, hostCommand ? std::vector<std::string>{"0 MAIN*ONAIR GET_INFO"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    BothOrders, PoolUdpMixedFrame,
    ::testing::Values(
        MixedFrameCase{"plain_then_host", {"ph=1", "0 MAIN*ONAIR GET_INFO"}, "ph", "", "ph=1;\n"},
        MixedFrameCase{"host_then_plain", {"0 MAIN*ONAIR GET_INFO", "hp=1"}, "hp", "", "hp=1;\n"},
        MixedFrameCase{"plain_then_copy", {"pc_a=2", "C pc_b=pc_a"}, "pc_a;pc_b", "pc_a=1", "pc_a=2;\npc_b=2;\n"},
        MixedFrameCase{"copy_then_plain", {"C cp_b=cp_a", "cp_a=2"}, "cp_a;cp_b", "cp_a=1", "cp_a=2;\ncp_b=1;\n"},
        MixedFrameCase{"plain_then_link", {"pl_a=3", "L pl_b=pl_a"}, "pl_a;pl_b", "", "pl_a=3;\npl_b=3;\n"},
        MixedFrameCase{"link_then_plain", {"L lp_b=lp_a", "lp_a=4"}, "lp_a;lp_b", "", "lp_a=4;\nlp_b=4;\n"},
        MixedFrameCase{"plain_runs_around_copy",
                       {"rc_a=5", "rc_c=6", "C rc_b=rc_a", "rc_a=7"},
                       "rc_a;rc_b;rc_c",
                       "",
                       "rc_a=7;\nrc_b=5;\nrc_c=6;\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PoolUdpTest, HostCommandGoesToTheInterpreterAsItStands) {
    listen(7261);
    sendDatagram(port, "0 MAIN*ONAIR GET_INFO");
    h->run_frames(1);
    // The text reaches the command log unchanged, prefix included.
    EXPECT_TRUE(commandLogged("0 MAIN*ONAIR GET_INFO"));
}

TEST_F(PoolUdpTest, DisabledListenerStaysBoundButUnread) {
    listen(7281);
    declare({"quiet"});
    set("EnableUDP", "0");
    sendDatagram(port, "quiet=1");
    h->run_frames(1);
    EXPECT_EQ(query(fontis, "quiet"), "quiet=;\n");
    // Switching on binds a new socket: what arrived meanwhile is dropped.
    set("EnableUDP", "1");
    h->run_frames(1);
    EXPECT_EQ(query(fontis, "quiet"), "quiet=;\n");
    sendDatagram(port, "quiet=2");
    h->run_frames(1);
    EXPECT_EQ(query(fontis, "quiet"), "quiet=2;\n");
}

// The second instance, in another scene, enables UDP on a second port. Both instances then show
// that port, and its datagrams still land in the first instance's pool.
TEST_F(PoolUdpTest, LastBindWinsAndEveryInstanceShowsThePort) {
    listen(7301);
    declare({"second"});
    const Id other_scene = h->create_scene("Show/Other");
    const Id other = h->add_function(other_scene, "Fontis");
    // Any other port: a port this program holds is never handed out again.
    const int second = freeUdpPort(7100);
    std::string error;
    ASSERT_TRUE(h->set_param(other, "UDPPort", std::to_string(second), &error)) << error;
    ASSERT_TRUE(h->set_param(other, "EnableUDP", "1", &error)) << error;
    h->run_frames(1);
    EXPECT_EQ(param("UDPPort"), std::to_string(second));
    EXPECT_EQ(h->param(other, "UDPPort").value_or(""), std::to_string(second));
    sendDatagram(second, "second=1");
    h->run_frames(1);
    EXPECT_EQ(query(fontis, "second"), "second=1;\n");
}

TEST_F(PoolUdpTest, FrameNumCountsPastItsEditorRange) {
    // After 101 frames the count is 101.
    h->run_frames(101);
    EXPECT_EQ(param("FrameNum"), "101");
    // After the largest value the count starts again instead of overflowing.
    const int offset = h->plugin("Fontis")->find("FrameNum")->offset;
    const std::int32_t largest = INT32_MAX;
    // The block is raw bytes, so the 4-byte count is overwritten in place at FrameNum's registered
    // offset.
    std::memcpy(static_cast<char*>(h->block(fontis)) + offset, &largest, sizeof largest);
    h->run_frames(2);
    // Two frames from INT32_MAX end at 1, so the restart after the largest value lands on 0.
    EXPECT_EQ(param("FrameNum"), "1");
}

// UDP settings, a declaration in Data and UpdateOnLoad from the scene text must have the listener
// working after load, with no set() calls.
TEST_F(PoolUdpTest, SceneFileSettingsTakeEffectAtLoad) {
    port = freeUdpPort(7321);
    std::string error;
    const Id loaded = h->load_scene_text(R"({ "scene": "Show/Board",
        "functions": [ { "plugin": "Fontis", "params": {
            "EnableUDP": true, "UDPHost": "127.0.0.1", "UDPPort": )" +
                                             std::to_string(port) + R"(,
            "Data": "string:board=", "UpdateOnLoad": true } } ] })",
                                         &error);
    ASSERT_NE(loaded, kestra::host::kNone) << error;
    const Id board = h->function(loaded, "Fontis");
    sendDatagram(port, "board=live");
    h->run_frames(1);
    EXPECT_EQ(query(board, "board"), "board=live;\n");
}

// The other instance gets port+1 but never enables UDP, so the first binding and its displayed
// port must stay.
TEST_F(PoolUdpTest, AnInstanceWithUdpOffLeavesTheListenerAlone) {
    listen(7341);
    declare({"alone"});
    const Id other = h->add_function(h->create_scene("Show/Quiet"), "Fontis");
    std::string error;
    ASSERT_TRUE(h->set_param(other, "UDPPort", std::to_string(port + 1), &error)) << error;
    sendDatagram(port, "alone=1");
    h->run_frames(1);
    EXPECT_EQ(query(fontis, "alone"), "alone=1;\n");
    EXPECT_EQ(param("UDPPort"), std::to_string(port));
}

// Each datagram is one message: a value one datagram leaves open must not
// swallow the datagrams after it in the same frame.
struct OwnTextCase {
    const char* name;
    std::vector<std::string> datagrams;
};

void PrintTo(const OwnTextCase& c, std::ostream* os) { *os << c.name; }

class PoolUdpOwnText : public PoolUdpTest, public ::testing::WithParamInterface<OwnTextCase> {};

// An unbalanced brace or quote left open by one datagram must not consume the score datagrams
// after it.
TEST_P(PoolUdpOwnText, EachDatagramIsParsedOnItsOwn) {
    listen(7381);
    declare({"x", "score"});
    h->run_frames(1);
    for (const std::string& d : GetParam().datagrams) sendDatagram(port, d);
    sendDatagram(port, "score=5");
    h->run_frames(1);
    EXPECT_EQ(query(fontis, "score"), "score=5;\n");
    // And in arrival order: a later datagram still wins over an earlier one.
    sendDatagram(port, "score=6");
    for (const std::string& d : GetParam().datagrams) sendDatagram(port, d);
    sendDatagram(port, "score=7;");
    h->run_frames(1);
    EXPECT_EQ(query(fontis, "score"), "score=7;\n");
}

INSTANTIATE_TEST_SUITE_P(OpenValues, PoolUdpOwnText,
                         ::testing::Values(OwnTextCase{"open_brace", {"x={"}}, OwnTextCase{"open_quote", {"x=\""}},
                                           OwnTextCase{"empty_quotes", {"x=\"\""}}, OwnTextCase{"close_brace", {"x=}"}},
                                           OwnTextCase{"open_brace_then_text", {"x={", "y=2"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A burst of 10,000 datagrams between two frames waits in the socket's raised
// receive queue and is applied over the next frames, none lost.
TEST_F(PoolUdpTest, BurstBetweenTwoFramesIsAppliedWithoutLoss) {
    constexpr int kBurst = 10000;
    constexpr int kKernelBytesPerDatagram = 832;  // what loopback charges a small datagram
    {
        fontis::DataSocket probe;  // the listener's own class asks for the same queue
        probe.setHost("127.0.0.1");
        probe.setPort(freeUdpPort(7401));
        ::testing::internal::CaptureStdout();
        // Captures stdout so bind's output stays out of the test log.
        const bool bound = probe.bind();
        ::testing::internal::GetCapturedStdout();
        ASSERT_TRUE(bound);
        // The threshold is 10000 × 832 × 21 / 20 = 8,736,000 bytes, about 5% above the burst's
        // estimated charge. Machines below it are skipped, not failed.
        if (probe.receiveBufferBytes() < kBurst * kKernelBytesPerDatagram * 21 / 20)
            MACHINE_SKIP() << "receive queue of " << probe.receiveBufferBytes()
                           << " bytes: raise net.core.rmem_max to 8388608 or run with CAP_NET_ADMIN";
    }
    listen(7421);
    // Declares the 10,000 fields as strings, in 100 dispatches of 100 statements each, then
    // applies them with one frame.
    for (int f = 0; f < kBurst; f += 100) {
        std::string text;
        for (int i = f; i < f + 100; ++i) text += "string:burst" + std::to_string(i) + "=;";
        h->dispatch(fontis, kData, textArg(text.c_str()), 0);
    }
    h->run_frames(1);
    // A raw socket sends the burst with no frame in between. A send counts only when sendto
    // accepts the whole datagram.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    int sent = 0;
    for (int i = 0; i < kBurst; ++i) {
        const std::string d = "burst" + std::to_string(i) + "=" + std::to_string(i);
        if (::sendto(fd, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) ==
            static_cast<ssize_t>(d.size()))
            ++sent;
    }
    ::close(fd);
    ASSERT_EQ(sent, kBurst);
    // Queries 200 names at a time (50 queries) and counts only exact "burstN=N;\n" lines, so a
    // wrong value is not counted.
    auto applied = [&] {
        int count = 0;
        for (int f = 0; f < kBurst; f += 200) {
            std::string names;
            for (int i = f; i < f + 200; ++i) names += (i > f ? ";burst" : "burst") + std::to_string(i);
            const std::string answer = query(fontis, names);
            for (int i = f; i < f + 200; ++i)
                if (answer.find("burst" + std::to_string(i) + "=" + std::to_string(i) + ";\n") != std::string::npos)
                    ++count;
        }
        return count;
    };
    // One frame takes at most the listener's per-poll share; the next ones the rest.
    h->run_frames(1);
    // The first frame must apply some of the burst but not all of it.
    const int first = applied();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, kBurst);
    h->run_frames(2);
    // Two more frames must drain the rest, with none lost.
    EXPECT_EQ(applied(), kBurst);
}
