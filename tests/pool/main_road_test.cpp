// The main road end to end: a datagram holding an assignment reaches the pool
// plug-in's socket; in the next frame the field fires the text plug-in bound
// to it, which sets the text of its container's text geometry.
#include "pool_test_support.h"

using namespace pool_test;

namespace {

// Each test gets a scene whose Fontis function listens on loopback at a reserved port, plus two
// text containers, Home and Score, bound by FeedText to the fields home and score and both showing
// "-" at first.
class MainRoadTest : public PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        std::string error;
        // Because of the short-circuit, load_plugin runs only when the host does not already hold
        // FeedText, so `error` is filled only by that load.
        ASSERT_TRUE(h->plugin("FeedText") || h->load_plugin(std::string(FONTIS_PLUGIN_DIR) + "/FeedText.so", &error))
            << error;
        // The port is taken from the reservation every test program shares, so another running
        // test cannot bind it first.
        port = freeUdpPort(7401);
        board = h->load_scene_text(R"({ "scene": "Show/Scoreboard",
          "functions": [ { "plugin": "Fontis", "params": {
              "EnableUDP": true, "UDPHost": "127.0.0.1", "UDPPort": )" +
                                       std::to_string(port) + R"( } } ],
          "containers": [
            { "name": "Home", "geometry": { "type": "TEXT", "params": { "text": "-" } },
              "functions": [ { "plugin": "FeedText", "params": { "FieldName": "home" } } ] },
            { "name": "Score", "geometry": { "type": "TEXT", "params": { "text": "-" } },
              "functions": [ { "plugin": "FeedText", "params": { "FieldName": "score" } } ] } ] })",
                                   &error);
        ASSERT_NE(board, kestra::host::kNone) << error;
        // One frame runs after load, so the redraw count a test reads at its start already
        // includes the load's frame.
        h->run_frames(1);
    }
    // Reads the "text" parameter of the named container's geometry in this scene, or "<unset>"
    // when the geometry has none.
    std::string text(const char* container) const {
        const auto* g = h->geometry(h->container(h->find_container(board, container))->geometry);
        auto it = g->params.find("text");
        return it == g->params.end() ? "<unset>" : it->second;
    }
    int port = 0;
    Id board = kestra::host::kNone;
};

}  // namespace

// Datagrams are read only while a frame runs: right after sending, Score still shows "-"; after
// one frame it shows "3" and the scene has been redrawn.
TEST_F(MainRoadTest, DatagramToTextInTheNextFrame) {
    const auto redraws = h->redraws(board);
    sendDatagram(port, "score=3;");
    EXPECT_EQ(text("Score"), "-");
    h->run_frames(1);
    EXPECT_EQ(text("Score"), "3");
    EXPECT_GT(h->redraws(board), redraws);
}

// All three datagrams are taken in the same frame and applied in arrival order, so score ends at
// 2; a statement without a trailing ';' still applies.
TEST_F(MainRoadTest, SeveralDatagramsInOneFrame) {
    sendDatagram(port, "home=Lions");
    sendDatagram(port, "score=1");
    sendDatagram(port, "score=2;");
    h->run_frames(1);
    EXPECT_EQ(text("Home"), "Lions");
    EXPECT_EQ(text("Score"), "2");
}
