// Readers in turn, in a scene run by kestra-host: a reader whose source
// answers slowly and whose period is far shorter than its reads has one
// request at a time, so a reader of the same scene that reads every 0.2 s
// goes on reading between its reads, none of its requests dropped; the slow
// reader says once that its period is shorter than its reads.
#include <fstream>
#include <string>

#include "LoopbackHttp.h"
#include "ReaderScene.h"
#include "test_support/host_process.h"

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
