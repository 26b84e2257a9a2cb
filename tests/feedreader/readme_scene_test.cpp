// The scene of the reader's README runs as written: it is taken from the
// README, run in kestra-host beside the newsfeed example's document, and its
// texts show what the README says they show.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "test_support/host_process.h"

namespace {

// The indented block after the "## A scene" heading, without its indent.
std::string readmeScene() {
    std::ifstream in(FONTIS_SOURCE_DIR "/plugins/reader/FeedReader/README.md");
    std::string line, scene;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) inSection = line == "## A scene";
        if (!inSection) continue;
        if (line.rfind("    ", 0) == 0)
            scene += line.substr(4) + "\n";
        else if (!scene.empty() && !line.empty())
            break;
    }
    return scene;
}

}  // namespace

TEST(ReaderReadme, TheSceneRunsAsWritten) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::current_path() / "readme";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(FONTIS_SOURCE_DIR "/examples/newsfeed/news.json", folder / "news.json");
    const std::string scene = readmeScene();
    ASSERT_NE(scene.find("\"FeedReader\""), std::string::npos) << scene;
    std::ofstream(folder / "scene.json") << scene;
    const std::string output = fontis_test::runHost(
        {KESTRA_HOST_PROGRAM, "run", "scene.json", "--frames", "20", "--fps", "25", "--plugins", FONTIS_PLUGIN_DIR},
        folder.string());
    for (const char* expected : {"Feed/Count: geometry TEXT.text: \"\" -> \"2\"",
                                 "Feed/First: geometry TEXT.text: \"\" -> \"Harbour bridge opens\""})
        EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
}
