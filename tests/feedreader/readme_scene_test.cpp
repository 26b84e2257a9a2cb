// The reader's README runs as written: its scenes are taken from the README,
// run in kestra-host beside documents and workbooks of the test's own, and
// show what the README says they show; a JSON URL over HTTP is asked for as
// it says.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AnswerCount.h"
#include "LoopbackHttp.h"
#include "ReaderSceneRun.h"
#include "WorkbookFile.h"

namespace {

namespace fs = std::filesystem;

// The indented block after the heading `heading`, without its indent.
std::string readmeScene(const std::string& heading) {
    std::ifstream in(FONTIS_SOURCE_DIR "/plugins/reader/FeedReader/README.md");
    std::string line, scene;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) inSection = line == heading;
        if (!inSection) continue;
        if (line.rfind("    ", 0) == 0)
            scene += line.substr(4) + "\n";
        else if (!scene.empty() && !line.empty())
            break;
    }
    return scene;
}

// A folder of the test's own, `name`, holding the README's scene under `heading` as scene.json.
fs::path sceneFolder(const std::string& name, const std::string& heading) {
    const fs::path folder = fs::current_path() / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string scene = readmeScene(heading);
    EXPECT_NE(scene.find("\"FeedReader\""), std::string::npos) << heading << "\n" << scene;
    std::ofstream(folder / "scene.json") << scene;
    return folder;
}

// The scene with the container "Answers" added, counting the writes of
// `countField` (AnswerCount.h).
std::string withAnswerCounter(std::string scene, const std::string& countField) {
    const std::size_t last = scene.rfind(']');
    EXPECT_NE(last, std::string::npos) << scene;
    if (last != std::string::npos) scene.insert(last, ", " + reader_scene::answerCounter(countField) + "\n");
    return scene;
}

// A JSON document of `items` with these titles.
std::string titles(std::initializer_list<const char*> list) {
    std::string out = R"({ "items": [)";
    for (const char* t : list) out += std::string(out.back() == '[' ? " " : ", ") + R"({ "title": ")" + t + "\" }";
    return out + " ] }";
}

// Runs the ticker scene in `folder` until it shows the three titles of its
// document, then shrinks the document to two titles; returns the running program.
std::unique_ptr<fontis_test::HostProcess> shrinkingTicker(const fs::path& folder) {
    std::ofstream(folder / "ticker.json") << titles({"one", "two", "three"});
    auto host = std::make_unique<fontis_test::HostProcess>(
        std::vector<std::string>{KESTRA_HOST_PROGRAM, "run", "scene.json", "--fps", "25", "--changes-only", "--plugins",
                                 FONTIS_PLUGIN_DIR},
        folder.string());
    EXPECT_TRUE(host->waitFor("Headlines/Third: geometry TEXT.text: \"\" -> \"three\"\n", 120)) << host->output;
    std::ofstream(folder / "ticker.json") << titles({"uno", "dos"});
    return host;
}

}  // namespace

TEST(ReaderReadme, TheSceneRunsAsWritten) {
    const fs::path folder = sceneFolder("readme", "## A scene");
    fs::copy_file(FONTIS_SOURCE_DIR "/examples/newsfeed/news.json", folder / "news.json");
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "scene.json", "--fps", "25", "--plugins", FONTIS_PLUGIN_DIR}, folder.string());
    for (const char* expected : {"Feed/Count: geometry TEXT.text: \"\" -> \"2\"",
                                 "Feed/Titles/First: geometry TEXT.text: \"\" -> \"Harbour bridge opens\"",
                                 "Feed/Titles/Second: geometry TEXT.text: \"\" -> \"Rain \\\"expected\\\" tonight\""})
        EXPECT_TRUE(host.waitFor(expected, 120)) << expected << "\n" << host.output;
    // Every title finds its element.
    EXPECT_EQ(host.output.find("FeedReader on container"), std::string::npos) << host.output;
}

// When the document holds two titles the second changes and the third is
// blanked by the condition on the record count.
TEST(ReaderReadme, AShrinkingFeedBlanksWhatTheCountLeavesOver) {
    const auto host = shrinkingTicker(sceneFolder("ticker", "## When the feed shrinks"));
    ASSERT_TRUE(host->waitFor("Headlines/Third: geometry TEXT.text: \"three\" -> \"\"\n", 120)) << host->output;
    EXPECT_NE(host->output.find("Headlines/Second: geometry TEXT.text: \"two\" -> \"dos\"\n"), std::string::npos)
        << host->output;
    EXPECT_EQ(host->output.find("changed nothing"), std::string::npos) << host->output;
}

// Without the condition's action the third title stays: the answer writes only its two.
TEST(ReaderReadme, AShrinkingFeedLeavesTheElementsPastIt) {
    const fs::path folder = sceneFolder("ticker_kept", "## When the feed shrinks");
    std::string scene = readmeScene("## When the feed shrinks");
    const std::string action = "\"Action\": \"titles[2]=;\"";
    ASSERT_NE(scene.find(action), std::string::npos) << scene;
    scene.replace(scene.find(action), action.size(), "\"Action\": \"\"");
    std::ofstream(folder / "scene.json") << withAnswerCounter(scene, "TICKER_READER_NUM_RECORDS");
    const auto host = shrinkingTicker(folder);
    ASSERT_TRUE(host->waitFor("Headlines/Second: geometry TEXT.text: \"two\" -> \"dos\"\n", 120)) << host->output;
    // And the answers after it.
    ASSERT_TRUE(reader_scene::waitForMoreAnswers(*host, 2)) << host->output;
    EXPECT_EQ(host->output.find("Headlines/Third: geometry TEXT.text: \"three\" ->"), std::string::npos)
        << host->output;
}

// A JSON URL without "?" gets "?q=N"; one with a query of its own, or a "?"
// at its end, goes as it is written.
TEST(ReaderReadme, AJsonUrlGetsACounterUnlessItHoldsAQuestionMark) {
    test_http::LoopbackHttp server([](const std::string&) {
        return test_http::Reply(200, R"({ "items": [ { "title": "t" } ] })", {"Content-Type: application/json"});
    });
    struct Case {
        std::string path, requested;
    };
    const Case cases[] = {{"/scores.json", "GET /scores.json?q="},
                          {"/scores.json?season=2026", "GET /scores.json?season=2026 HTTP/"},
                          {"/scores.json?", "GET /scores.json? HTTP/"}};
    std::size_t requests = 0;
    for (const Case& c : cases) {
        const fs::path folder = fs::current_path() / "http";
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "scene.json") << R"({ "scene": "Test/Http",
  "containers": [
    { "name": "Feed",
      "functions": [ { "plugin": "FeedReader",
                       "params": { "queryMode": 3, "filename": ")"
                                             << server.url(c.path) << R"(", "xpath": "items/title",
                                   "mode": 3, "table": "titles", "autoLoad": true, "autoLoadInterval": 5.0 } } ] },
    { "name": "Title", "geometry": { "type": "TEXT", "params": { "text": "" } },
      "functions": [ { "plugin": "FeedText", "params": { "FieldName": "titles" } } ] } ] })";
        reader_scene::runUntilShown(folder.string(), "scene.json", {"Title: geometry TEXT.text: \"\" -> \"t\""});
        ASSERT_TRUE(server.waitForRequests(++requests)) << c.path;
        const std::string head = server.requests()[requests - 1];
        EXPECT_EQ(head.rfind(c.requested, 0), 0u) << c.path << "\n" << head;
    }
}

// The count of races called follows the reads that went through: a missing
// file changes it not, and the banner on it does not run again when the
// file comes back; a document without races makes it 0.
TEST(ReaderReadme, NoAnswerIsToldFromNoRecords) {
    const fs::path folder = sceneFolder("called", "## No answer, or no records");
    std::ofstream(folder / "scene.json") << withAnswerCounter(readmeScene("## No answer, or no records"),
                                                              "CALLED_READER_CONSOLE");
    const auto write = [&](const std::string& text) {
        std::ofstream(folder / "called.new") << text;
        fs::rename(folder / "called.new", folder / "called.json");
    };
    write(R"({ "races": [ { "name": "Ward 1" }, { "name": "Ward 2" } ] })");
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "scene.json", "--fps", "25", "--changes-only", "--plugins", FONTIS_PLUGIN_DIR},
        folder.string());
    const std::string called = "Banner: geometry TEXT.text: \"\" -> \"2 races called\"\n";
    ASSERT_TRUE(host.waitFor(called, 120)) << host.output;

    // An outage; then a document of as many races, one of them another.
    fs::rename(folder / "called.json", folder / "away.json");
    ASSERT_TRUE(host.waitFor("FeedReader on container \"Feed\": the read failed: ", 120)) << host.output;
    const std::size_t back = host.output.size();
    write(R"({ "races": [ { "name": "Ward 1" }, { "name": "Ward 3" } ] })");
    ASSERT_TRUE(host.waitFor("Races/Second: geometry TEXT.text: \"Ward 2\" -> \"Ward 3\"\n", 120, back)) << host.output;
    ASSERT_TRUE(reader_scene::waitForMoreAnswers(host, 2)) << host.output;  // and the read after it
    EXPECT_EQ(host.output.find("races called", back), std::string::npos) << host.output;

    // A document without races: no records.
    write(R"({ "races": [] })");
    EXPECT_TRUE(host.waitFor("Banner: geometry TEXT.text: \"2 races called\" -> \"0 races called\"\n", 120))
        << host.output;
    EXPECT_EQ(fontis_test::occurrences(host.output, called), 1u) << host.output;
}

// The weather wall reads the column "Temp C" as TempC, and shows a change
// saved in the workbook while the scene runs.
TEST(ReaderReadme, AWorkbookColumnIsReadUnderTheNameItIsGiven) {
    const fs::path folder = sceneFolder("weather", "## Reading a workbook");
    using namespace std::string_literals;
    const auto save = [&](double oslo) {
        workbook_file::write(folder / "weather.new",
                             {{"Weather", {{"City"s, "Temp C"s}, {"Oslo"s, oslo}, {"Bergen"s, 18.0}}}, {"Wind", {}}});
        fs::rename(folder / "weather.new", folder / "weather.xlsx");
    };
    save(21);
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "scene.json", "--fps", "25", "--changes-only", "--plugins", FONTIS_PLUGIN_DIR},
        folder.string());
    ASSERT_TRUE(host.waitFor("Oslo/Temp: geometry TEXT.text: \"\" -> \"21\"\n", 120)) << host.output;
    ASSERT_TRUE(host.waitFor("Bergen/Temp: geometry TEXT.text: \"\" -> \"18\"\n", 120)) << host.output;
    save(23);
    EXPECT_TRUE(host.waitFor("Oslo/Temp: geometry TEXT.text: \"21\" -> \"23\"\n", 120)) << host.output;
    EXPECT_EQ(host.output.find("FeedReader on container"), std::string::npos) << host.output;
}
