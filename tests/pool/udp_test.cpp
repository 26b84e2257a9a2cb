// Pool commands over UDP on loopback, through the real module in the host.
#include "pool_test_support.h"

using namespace pool_test;

namespace {

class PoolUdpTest : public PoolTest {
protected:
    void listen(int from) {
        port = freeUdpPort(from);
        set("UDPHost", "127.0.0.1");
        set("UDPPort", std::to_string(port));
        set("EnableUDP", "1");
    }
    int port = 0;
};

}  // namespace

TEST_F(PoolUdpTest, AssignmentLandsInTheNextFrame) {
    listen(7201);
    declare({"score"});
    h->run_frames(1);
    const auto redraws = h->redraws(scene);
    sendDatagram(port, "score=3;");
    EXPECT_EQ(query(fontis, "score"), "score=;\n");
    h->run_frames(1);
    EXPECT_EQ(query(fontis, "score"), "score=3;\n");
    EXPECT_EQ(h->redraws(scene), redraws + 1);
    EXPECT_EQ(param("UDPPort"), std::to_string(port));
    EXPECT_EQ(param("Data1"), "score=3;");
}

TEST_F(PoolUdpTest, SeveralDatagramsInOneFrame) {
    listen(7221);
    declare({"home", "away", "clock", "period"});
    sendDatagram(port, "home=1");
    sendDatagram(port, "away=2;");
    sendDatagram(port, std::string("clock=12:00\0period=2", 20));
    h->run_frames(1);
    EXPECT_EQ(query(fontis, "home;away;clock;period"), "home=1;\naway=2;\nclock=12:00;\nperiod=2;\n");
}

TEST_F(PoolUdpTest, CopyAndLinkPrefixes) {
    listen(7241);
    sendDatagram(port, "string:src=7;string:dst=0;string:lead=a;string:follow=b");
    h->run_frames(1);
    sendDatagram(port, "C dst=src");
    h->run_frames(1);
    EXPECT_EQ(query(fontis, "dst"), "dst=7;\n");
    sendDatagram(port, "L follow=lead");
    h->run_frames(1);
    EXPECT_EQ(query(fontis, "follow"), "follow=a;\n");
    sendDatagram(port, "lead=z");
    h->run_frames(1);
    EXPECT_EQ(query(fontis, "follow"), "follow=z;\n");
}

TEST_F(PoolUdpTest, HostCommandGoesToTheInterpreterAsItStands) {
    listen(7261);
    sendDatagram(port, "0 MAIN*ONAIR GET_INFO");
    h->run_frames(1);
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

TEST_F(PoolUdpTest, LastBindWinsAndEveryInstanceShowsThePort) {
    listen(7301);
    declare({"second"});
    const Id other_scene = h->create_scene("Show/Other");
    const Id other = h->add_function(other_scene, "Fontis");
    const int second = freeUdpPort(port + 1);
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
    h->run_frames(101);
    EXPECT_EQ(param("FrameNum"), "101");
}

TEST_F(PoolUdpTest, SceneFileSettingsTakeEffectAtLoad) {
    port = freeUdpPort(7321);
    std::string error;
    const Id loaded = h->load_scene_text(R"({ "scene": "Show/Board",
        "functions": [ { "plugin": "Fontis", "params": {
            "EnableUDP": true, "UDPHost": "127.0.0.1", "UDPPort": )" + std::to_string(port) + R"(,
            "Data": "string:board=", "UpdateOnLoad": true } } ] })",
                                         &error);
    ASSERT_NE(loaded, kestra::host::kNone) << error;
    const Id board = h->function(loaded, "Fontis");
    sendDatagram(port, "board=live");
    h->run_frames(1);
    EXPECT_EQ(query(board, "board"), "board=live;\n");
}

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
