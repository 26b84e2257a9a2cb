// Readers in turn, in a scene run by kestra-host: a reader whose source
// answers slowly and whose period is far shorter than its reads has one
// request at a time, so a reader of the same scene that reads every 0.2 s
// goes on reading between its reads, none of its requests dropped; the slow
// reader says once that its period is shorter than its reads. A request
// that waits behind another reader's read takes the newest parameters when it
// runs, and a press while a reader's read runs reads once more after it.
#include <fstream>
#include <future>
#include <regex>
#include <string>
#include <utility>

#include "LoopbackHttp.h"
#include "ReaderScene.h"
#include "test_support/host_process.h"
#include "test_support/reserved_port.h"

using test_http::LoopbackHttp;
using test_http::Reply;

TEST(ReaderTurns, AReaderAskingFasterThanItReadsLeavesTheOthersTheirTurn) {
    LoopbackHttp slow(
        [](const std::string&) { return Reply(200, R"({"v": "slow"})", {"Content-Type: application/json"}, 400); });
    LoopbackHttp steady(
        [](const std::string&) { return Reply(200, R"({"v": "steady"})", {"Content-Type: application/json"}); });
    const auto reader = [](const std::string& name, const LoopbackHttp& server, const std::string& interval) {
        return reader_scene::readerContainer(
            name, R"("queryMode": 3, "filename": ")" + server.url("/feed.json") + R"(", "xpath": "v", "mode": 3)",
            false, interval);
    };
    // The flooding reader comes first, so it asks first in every frame.
    std::ofstream("turns.json") << reader_scene::sceneText(
        "Test/Turns", {reader("Flood", slow, "0.01"), reader("Steady", steady, "0.2")});
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "turns.json", "--fps", "25", "--changes-only", "--plugins", FONTIS_PLUGIN_DIR});
    // The flood is on.
    ASSERT_TRUE(slow.waitForRequests(2, 60)) << host.output;
    const std::size_t slowBefore = slow.requests().size();
    const std::size_t steadyBefore = steady.requests().size();
    // Ten reads of the steady reader, each after at most one slow read (two
    // where a loaded machine delays its period past a slow read's end).
    constexpr std::size_t kReads = 10;
    ASSERT_TRUE(steady.waitForRequests(steadyBefore + kReads, 120)) << host.output;
    EXPECT_LE(slow.requests().size() - slowBefore, 2 * kReads + 1);

    const std::string said =
        "FeedReader on container \"Flood\": the automatic load period of 0.01 s is shorter than its reads: a load "
        "that comes due while the last read runs is skipped.\n";
    ASSERT_TRUE(host.waitFor(said, 30)) << host.output;
    // Two slow reads more, and it is not said again.
    ASSERT_TRUE(slow.waitForRequests(slow.requests().size() + 2, 30)) << host.output;
    host.readFor(100);
    EXPECT_EQ(fontis_test::occurrences(host.output, said), 1u) << host.output;
    EXPECT_EQ(host.output.find("dropped"), std::string::npos) << host.output;
}

TEST(ReaderTurns, AWaitingRequestReadsTheNewestParametersAndAPressWhileOneRunsReadsAgain) {
    // Holds its first answer until the test lets it go.
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    LoopbackHttp held([released](const std::string&) {
        released.wait();
        return Reply(200, R"({"v": "held"})", {"Content-Type: application/json"});
    });
    // Let go before the server ends, whatever the test's end.
    struct Release {
        std::promise<void>& promise;
        bool done = false;
        void now() {
            if (!std::exchange(done, true)) promise.set_value();
        }
        ~Release() { now(); }
    } letGo{release};
    std::ofstream("older.json") << R"({"v": "alpha"})";
    std::ofstream("newer.json") << R"({"v": "omega"})";
    const int port = test_support::reserveUdpPort();
    ASSERT_GT(port, 0);
    // Readers that read on a press only, showing their answers.
    const auto pressed = [](const std::string& name, const std::string& file) {
        return reader_scene::readerContainer(
            name, R"("queryMode": 3, "filename": ")" + file + R"(", "xpath": "v", "mode": 3)", true, "0");
    };
    std::ofstream("pressed.json") << reader_scene::sceneText(
        "Test/Pressed", {pressed("Held", held.url("/feed.json")), pressed("Local", "older.json")},
        R"({ "plugin": "Fontis", "params": { "EnableUDP": true, "UDPHost": "127.0.0.1", "UDPPort": )" +
            std::to_string(port) + " } }");
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "pressed.json", "--fps", "25", "--plugins", FONTIS_PLUGIN_DIR});
    ASSERT_TRUE(host.waitFor("loaded", 60)) << host.output;
    const auto idOf = [&](const std::string& name) {
        std::smatch m;
        return std::regex_search(host.output, m, std::regex(name + ": id\\W+#(\\d+)")) ? m[1].str() : std::string();
    };
    ASSERT_TRUE(host.waitFor("Local: id", 30)) << host.output;
    const std::string heldId = idOf("Held"), localId = idOf("Local");
    ASSERT_FALSE(heldId.empty()) << host.output;
    ASSERT_FALSE(localId.empty()) << host.output;
    // Sends a host command and waits until the host has carried it out.
    const auto command = [&](const std::string& text) {
        const std::size_t from = host.output.size();
        fontis_test::sendDatagram(port, "0 " + text);
        ASSERT_TRUE(host.waitFor("command: \"0 " + text + "\" -> ok", 30, from)) << text << "\n" << host.output;
    };
    const auto press = [&](const std::string& id) { command("#" + id + "*FUNCTION*FeedReader*load INVOKE"); };

    // The worker holds the held reader's read.
    press(heldId);
    ASSERT_TRUE(held.waitForRequests(1, 30)) << host.output;
    // The local reader's request waits; the file changes meanwhile, pressed again.
    press(localId);
    command("#" + localId + "*FUNCTION*FeedReader*filename SET newer.json");
    press(localId);
    // Pressed while its read runs.
    press(heldId);
    letGo.now();

    ASSERT_TRUE(host.waitFor("omega", 60)) << host.output;
    EXPECT_TRUE(held.waitForRequests(2, 60)) << host.output;
    // One read of the local reader, with the newer file.
    EXPECT_EQ(host.output.find("alpha"), std::string::npos) << host.output;
}
