// A document that a server on loopback sends a byte at a time, read by a
// JSON reader in a scene run by kestra-host with the transfer bound shortened
// through the host's environment: the transfer ends at the read's one
// deadline, counted from the worker's take and kept by the watchdog (not by a
// time-out of the transfer's own, nor by the end of the reader's helper
// process a grace later), with the bound's reason, and a JSON file reader of
// the same scene, held up meanwhile by the one worker, answers right
// afterwards.
#include <chrono>
#include <fstream>
#include <string>

#include "LoopbackHttp.h"
#include "ReaderScene.h"
#include "test_support/host_process.h"

using test_http::LoopbackHttp;
using test_http::Reply;

TEST(TransferDeadline, ASlowTransferEndsAtTheReadsDeadlineAndTheOthersGoOn) {
    std::ofstream("feed.json") << R"({"v": "before"})";
    // 200 bytes, one each 50 ms: ten seconds, five times the bound.
    Reply slow(200, "{\"v\": \"" + std::string(190, 'x') + "\"}", {"Content-Type: application/json"});
    slow.trickleMs = 50;
    LoopbackHttp server([&](const std::string&) { return slow; });
    const std::string url = server.url("/slow.json");
    // Asks every second: its answer shows again once the worker is free.
    const std::string file = reader_scene::readerContainer(
        "File", R"("queryMode": 3, "filename": "feed.json", "xpath": "v", "mode": 3, "logLevel": 0)", true, "1.0");
    const std::string slowReader = reader_scene::readerContainer(
        "Slow", R"("queryMode": 3, "filename": ")" + url + R"(", "xpath": "v", "mode": 3, "logLevel": 0)");
    std::ofstream("deadline.json") << reader_scene::sceneText("Test/TransferDeadline", {file, slowReader});
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "deadline.json", "--fps", "25", "--changes-only", "--plugins", FONTIS_PLUGIN_DIR},
        ".", {"FEEDREADER_TRANSFER_BOUND=2"});
    ASSERT_TRUE(host.waitFor("before", 60)) << host.output;
    // The file reader answered first: the slow read starts now.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(host.waitFor("FeedReader on container \"Slow\": the read failed: ", 60)) << host.output;
    // The bound, and what a loaded machine adds (less than the helper's grace).
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(took, 1.5);
    EXPECT_LE(took, 2 + 1.5);
    EXPECT_TRUE(host.waitFor("FeedReader on container \"Slow\": the read failed: Failed to load JSON file from " + url +
                                 ".\\nThe read ran longer than the transfer bound of 2 s and was stopped.",
                             30))
        << host.output;
    std::ofstream("feed.json") << R"({"v": "after"})";
    EXPECT_TRUE(host.waitFor("after", 60)) << host.output;
}
