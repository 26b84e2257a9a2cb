// A scene whose reader names a file that is not there: kestra-host says so on
// its console, naming the file and the folder a relative name is looked for
// in (the working folder, not the scene's), once however often the automatic
// load repeats the failure.
#include <filesystem>
#include <fstream>
#include <string>

#include "AnswerCount.h"
#include "test_support/host_process.h"

namespace {

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(ReaderMissingFile, TheFailureIsShownOnTheConsoleWithTheFileName) {
    namespace fs = std::filesystem;
    const fs::path sceneFolder = fs::current_path() / "scenes";
    const fs::path runFolder = fs::current_path() / "run";
    fs::remove_all(runFolder);  // no log of an earlier run
    fs::create_directories(sceneFolder);
    fs::create_directories(runFolder);
    // The document lies beside the scene, where a user might expect it to be found.
    std::ofstream(sceneFolder / "news.json") << R"({"v":[1]})";
    std::ofstream(sceneFolder / "reader.json") << R"({
  "scene": "Demo/Missing",
  "containers": [
    { "name": "Feed",
      "functions": [
        { "plugin": "FeedReader",
          "params": { "queryMode": 3, "filename": "news.json", "xpath": "/v", "mode": 3, "table": "T",
                      "autoLoad": true, "autoLoadInterval": 0.2 } } ] },
    )" + reader_scene::answerCounter("READER_NUM_RECORDS") +
                                                      R"( ]
})";
    fontis_test::HostProcess host({KESTRA_HOST_PROGRAM, "run", (sceneFolder / "reader.json").string(), "--fps", "25",
                                   "--plugins", FONTIS_PLUGIN_DIR},
                                  runFolder.string());
    // The first answer says it, and a whole one more comes after.
    ASSERT_TRUE(reader_scene::waitForMoreAnswers(host, 3)) << host.output;
    host.stop();
    const std::string& output = host.output;
    // One line, its line breaks and quotes escaped as outside text is.
    const std::string expected =
        "FeedReader on container \"Feed\": the read failed: Failed to load JSON file from news.json.\\n"
        "ERROR: RDR_FILE::Read() failed: \"news.json\" in the working folder " +
        runFolder.string() + ": No such file or directory\n";
    EXPECT_EQ(count(output, expected), 1u) << output;
}
