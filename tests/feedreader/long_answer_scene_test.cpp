// A served JSON document whose member the scene lacks holds megabytes of
// "x:// " (a text on which the secrets rule once took time in the square of
// its length), read by FeedReader in a scene run by kestra-host: the report
// of the statement that changed nothing shows its start with its secrets
// hidden, the log at DEBUG shows the answer's start, and frames keep coming
// all the while (a clock shown on a text changes every frame).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "LoopbackHttp.h"
#include "ReaderScene.h"
#include "test_support/host_process.h"

namespace fs = std::filesystem;
using test_http::LoopbackHttp;
using test_http::Reply;

namespace {

// Several megabytes of "x:// ", and a member name that is a secret's.
std::string longDocument() {
    std::string spaced;
    for (int i = 0; i < 800000; ++i) spaced += "x:// ";
    return R"({"doc": {"title": "ready", "extra": "http://ann:hunter2@h/ )" + spaced + R"("}})";
}

std::string scene(const std::string& url, int logLevel) {
    return R"({ "scene": "Feed/Long",
  "functions": [ { "plugin": "FeedClock" } ],
  "containers": [
    { "name": "Tick", "geometry": { "type": "TEXT", "params": { "text": "" } },
      "functions": [ { "plugin": "FeedText", "params": { "FieldName": "COUNTER" } } ] },
    { "name": "Doc",
      "functions": [ { "plugin": "FeedReader", "params": { "queryMode": 3, "filename": ")" +
           url + R"(", "xpath": "doc/*", "mode": 2, "logLevel": )" + std::to_string(logLevel) + R"(,
                       "autoLoad": true, "autoLoadInterval": 1000 } } ],
      "children": [ { "name": "Title", "geometry": { "type": "TEXT", "params": { "text": "" } },
                      "functions": [ { "plugin": "FeedText", "params": { "FieldName": "title" } } ] } ] } ] })";
}

// The number of the last frame the run printed; -1 before the first.
long lastFrame(const std::string& output) {
    const std::size_t at = output.rfind("\n[frame ");
    long frame = -1;
    if (at != std::string::npos) std::sscanf(output.c_str() + at + 1, "[frame %ld]", &frame);
    return frame;
}

struct FrameWatch {
    bool seen = false;
    double longestStall = 0;  // seconds without a new frame, once frames came
};

// Reads the run's output until it holds `text` and two seconds more, or
// until `seconds` pass, noting the longest stretch without a new frame.
FrameWatch watchFrames(fontis_test::HostProcess& host, const std::string& text, int seconds) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    FrameWatch watch;
    long frame = -1;
    auto progress = Clock::now();
    auto stop = end;
    while (Clock::now() < std::min(end, stop)) {
        host.readFor(100);
        const auto now = Clock::now();
        if (const long last = lastFrame(host.output); last > frame) {
            frame = last;
            progress = now;
        }
        if (frame >= 0)
            watch.longestStall = std::max(watch.longestStall, std::chrono::duration<double>(now - progress).count());
        if (!watch.seen && host.output.find(text) != std::string::npos) {
            watch.seen = true;
            stop = now + std::chrono::seconds(2);
        }
    }
    return watch;
}

// What a loaded machine may hold the frame loop for, by far.
constexpr double kStallBound = 15;

TEST(LongAnswerScene, AStatementOfMegabytesIsReportedWhileFramesGoOn) {
    const std::string document = longDocument();
    LoopbackHttp server([&](const std::string&) { return Reply(200, document, {"Content-Type: application/json"}); });
    for (const int logLevel : {0, 4}) {
        SCOPED_TRACE("logLevel " + std::to_string(logLevel));
        const fs::path folder = fs::current_path() / ("long" + std::to_string(logLevel));
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "scene.json") << scene(server.url("/doc.json"), logLevel);
        fontis_test::HostProcess host(
            {KESTRA_HOST_PROGRAM, "run", "scene.json", "--fps", "25", "--changes-only", "--plugins", FONTIS_PLUGIN_DIR},
            folder.string());
        // The first 120 bytes of the statement.
        std::string start = R"(extra=\"\"http://ann:***@h/ )";
        for (int i = 0; i < 18; ++i) start += "x:// ";
        const std::string report = R"(FeedReader on container "Doc": the answer's statement ")" + start +
                                   R"(..." changed nothing: field "extra" does not exist)";
        const FrameWatch watch = watchFrames(host, report, 120);
        EXPECT_TRUE(watch.seen) << host.output.substr(0, 4000);
        EXPECT_LT(watch.longestStall, kStallBound);
        EXPECT_NE(host.output.find("Doc/Title: geometry TEXT.text: \"\" -> \"ready\""), std::string::npos);
        EXPECT_EQ(host.output.find("hunter2"), std::string::npos);
        host.stop();
        const std::string log = reader_scene::folderLogs(folder);
        if (logLevel == 0) {
            EXPECT_EQ(log, "");
            continue;
        }
        // The log shows the answer's start, its secrets hidden, and no more
        // than the read's share of the log, which cuts the line and says so.
        const std::size_t answer = log.find("Answer: title=\"\"ready\"\";extra=\"\"http://ann:***@h/ x:// ");
        ASSERT_NE(answer, std::string::npos) << log.substr(0, 2000);
        const std::size_t lineEnd = log.find('\n', answer);
        EXPECT_LT(lineEnd - answer, std::size_t{1} << 20);
        EXPECT_EQ(log.substr(lineEnd - 6, 6), " [...]");
        EXPECT_NE(log.find("The rest of the line above is not logged", lineEnd), std::string::npos);
        EXPECT_EQ(log.find("hunter2"), std::string::npos);
    }
}

}  // namespace
