// FeedFeedback in the stand-in host, sending to listeners on loopback.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "control_io_support.h"

namespace {

using control_io::Id;

// A socket on 127.0.0.1 with a port the system chose.
struct Listener {
    // Stays -1 until the constructor stores what socket() returns; the destructor closes whatever
    // value it holds.
    int fd = -1;
    // The port the kernel picked, in host byte order; the tests pass it to the plug-in as DstPort.
    int port = 0;
    // Binds to loopback with port 0 so the kernel assigns a free port, then reads the choice back
    // with getsockname. Only stream sockets listen (backlog 4); datagram sockets are read directly
    // through fd.
    explicit Listener(int type) {
        fd = ::socket(AF_INET, type, 0);
        // Value-initialisation leaves sin_port at 0, which is what asks bind for any free port.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        // getsockname needs the buffer size on entry and overwrites it with the address length.
        socklen_t n = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
        if (type == SOCK_STREAM) ::listen(fd, 4);
    }
    // Only the listening socket is closed here; the tests close their accepted peers themselves.
    ~Listener() { ::close(fd); }
    // What arrives within the wait (bounded), as bytes.
    static std::string receive(int fd, int waitMs = 2000) {
        // Waits up to waitMs with poll, then calls recv once, so at most 2048 bytes come back. A
        // timeout, a poll error, or a recv result of 0 or -1 all give an empty string.
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0) return "";
        char buf[2048];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        // The length-taking constructor keeps embedded NUL bytes, which the expected strings such
        // as "v=6\0" (4 bytes) rely on.
        return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : "";
    }
    // Returns -1 when nobody connects within waitMs. Tests use this both to require a connection
    // and, with 200 ms, to require that none is made.
    int accept(int waitMs = 2000) const {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0) return -1;
        return ::accept(fd, nullptr, nullptr);
    }
};

class FeedbackTest : public control_io::SceneTest {
protected:
    FeedbackTest() : SceneTest({"FeedFeedback"}) {}
    void SetUp() override {
        ::setenv("FONTIS_FEEDBACK_PORT", "0", 1);
        SceneTest::SetUp();
        // Every test starts on air. The off-air test switches this off itself.
        h->set_on_air(true);
    }
    // The plug-in watches the field score and sends to loopback. In these tests type "0" goes with
    // UDP listeners and "1" with TCP ones.
    Id feedback(int port, const char* type, const char* message) {
        return addFunction("FeedFeedback", {{"FieldName", "score"},
                                            {"DstHost", "127.0.0.1"},
                                            {"DstPort", std::to_string(port)},
                                            {"type", type},
                                            {"Message", message}});
    }
};

TEST_F(FeedbackTest, UdpSendsTheEvaluatedMessageWithItsTerminatorOnlyWhileTheSceneIsShown) {
    Listener udp(SOCK_DGRAM);
    feedback(udp.port, "0", "v=$(score)");
    h->load(scene);
    h->run_frames(1);

    write("score=5;");  // the scene is on no layer yet
    // A short 200 ms wait keeps this negative check quick.
    EXPECT_EQ(Listener::receive(udp.fd, 200), "");

    h->set_layer("REND", scene);
    write("score=6;");
    // The evaluated text plus a trailing NUL: 3 + 1 = 4 bytes.
    EXPECT_EQ(Listener::receive(udp.fd), std::string("v=6\0", 4));
    h->set_layer("REND", kestra::host::kNone);
    // A scene on an EDITOR layer counts as shown, just as one on REND does.
    h->set_layer("EDITOR*7", scene);
    write("score=7;");
    EXPECT_EQ(Listener::receive(udp.fd), std::string("v=7\0", 4));
}

TEST_F(FeedbackTest, TcpAddsLineEndAndDelimiter) {
    Listener tcp(SOCK_STREAM);
    Id f = feedback(tcp.port, "1", "$(score)");
    std::string error;
    ASSERT_TRUE(h->set_param(f, "addEOL", "1", &error)) << error;
    ASSERT_TRUE(h->set_param(f, "addDelimiter", "1", &error)) << error;
    h->set_layer("REND", scene);
    h->load(scene);
    h->run_frames(1);
    const int peer = tcp.accept();
    ASSERT_GE(peer, 0);
    // One more frame runs after the accept and before the first value is written.
    h->run_frames(1);
    write("score=abc;");
    // Seven bytes: abc, then \r\n, then a NUL, then \n.
    EXPECT_EQ(Listener::receive(peer), std::string("abc\r\n\0\n", 7));
    ::close(peer);
}

TEST_F(FeedbackTest, OffAirHostChangesWaitForTheConnectButton) {
    Listener first(SOCK_STREAM), second(SOCK_STREAM);
    Id f = feedback(first.port, "1", "$(score)");
    h->set_layer("REND", scene);
    h->load(scene);
    h->run_frames(1);
    const int a = first.accept();
    ASSERT_GE(a, 0);

    h->set_on_air(false);
    std::string error;
    ASSERT_TRUE(h->set_param(f, "DstPort", std::to_string(second.port), &error)) << error;
    // While off air, a DstPort change alone must not open a new connection; only the Connect
    // button at 114 does.
    EXPECT_EQ(second.accept(200), -1);  // no reconnect off air
    ASSERT_TRUE(h->press_button(f, "Connect"));
    const int b = second.accept();
    ASSERT_GE(b, 0);
    h->run_frames(1);
    write("score=x;");
    // Over TCP, too, the value carries its NUL terminator: "x" plus NUL is 2 bytes.
    EXPECT_EQ(Listener::receive(b), std::string("x\0", 2));
    ::close(a);
    ::close(b);
}

TEST_F(FeedbackTest, AnUnresolvedHostSendsNothingAndSaysSo) {
    Listener udp(SOCK_DGRAM);
    Id f = feedback(udp.port, "0", "v=$(score)");
    std::string error;
    ASSERT_TRUE(h->set_param(f, "DstHost", "bad..name", &error)) << error;
    h->set_layer("REND", scene);
    // Stdout is captured around load and both writes, so it holds the resolve message and any send
    // report.
    testing::internal::CaptureStdout();
    h->load(scene);
    h->run_frames(1);
    write("score=1;");
    write("score=2;");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("cannot resolve \"bad..name\""), std::string::npos) << out;
    // No "sendto" text means no send was even attempted for either write.
    EXPECT_EQ(out.find("sendto"), std::string::npos) << out;
    EXPECT_EQ(Listener::receive(udp.fd, 200), "");
}

}  // namespace
