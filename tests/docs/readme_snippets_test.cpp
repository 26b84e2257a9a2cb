// Every plug-in folder has a README, and every scene snippet in those READMEs
// loads and runs in kestra-host as written (from the repository root, where
// ./types.ft is read, as a user runs it).
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "test_support/host_process.h"

namespace {

namespace fs = std::filesystem;

// The ```json blocks of a README that hold a scene.
std::vector<std::string> sceneSnippets(const fs::path& readme) {
    std::ifstream in(readme);
    std::vector<std::string> snippets;
    std::string block;
    bool inJson = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("```", 0) == 0) {
            if (inJson && block.find("\"scene\"") != std::string::npos) snippets.push_back(block);
            inJson = !inJson && line == "```json";
            block.clear();
            continue;
        }
        if (inJson) block += line + "\n";
    }
    return snippets;
}

std::vector<fs::path> pluginFolders() {
    std::vector<fs::path> folders;
    for (const auto& kind : fs::directory_iterator(fs::path(FONTIS_SOURCE_DIR) / "plugins"))
        if (kind.is_directory())
            for (const auto& plugin : fs::directory_iterator(kind.path()))
                if (plugin.is_directory() && fs::exists(plugin.path() / "CMakeLists.txt")) folders.push_back(plugin.path());
    return folders;
}

}  // namespace

TEST(PluginReadmes, EveryPluginHasOne) {
    const std::vector<fs::path> folders = pluginFolders();
    EXPECT_GT(folders.size(), 60u);
    for (const fs::path& folder : folders) EXPECT_TRUE(fs::exists(folder / "README.md")) << folder;
}

TEST(PluginReadmes, SceneSnippetsLoadAndRun) {
    struct Snippet {
        std::string plugin;
        std::string text;
        fs::path scene;
    };
    const fs::path scratch = fs::temp_directory_path() / ("readme_snippets_" + std::to_string(getpid()));
    fs::create_directories(scratch);
    std::vector<Snippet> snippets;
    for (const fs::path& folder : pluginFolders())
        for (const std::string& text : sceneSnippets(folder / "README.md")) {
            const std::string plugin = folder.filename().string();
            snippets.push_back({plugin, text, scratch / (plugin + std::to_string(snippets.size()) + ".json")});
            std::ofstream(snippets.back().scene) << text;
        }
    EXPECT_GE(snippets.size(), 35u);

    // A few hosts at a time: each run is short, most of it loading the modules.
    constexpr std::size_t kAtOnce = 4;
    for (std::size_t first = 0; first < snippets.size(); first += kAtOnce) {
        std::vector<std::unique_ptr<fontis_test::HostProcess>> hosts;
        const std::size_t end = std::min(snippets.size(), first + kAtOnce);
        for (std::size_t i = first; i < end; ++i)
            hosts.push_back(std::make_unique<fontis_test::HostProcess>(
                std::vector<std::string>{KESTRA_HOST_PROGRAM, "run", snippets[i].scene.string(), "--frames", "3",
                                         "--fps", "0", "--changes-only", "--plugins", FONTIS_PLUGIN_DIR},
                FONTIS_SOURCE_DIR));
        for (std::size_t i = first; i < end; ++i) {
            const Snippet& snippet = snippets[i];
            fontis_test::HostProcess& host = *hosts[i - first];
            SCOPED_TRACE(snippet.plugin + "/README.md:\n" + snippet.text);
            EXPECT_NE(snippet.text.find("\"plugin\": \"" + snippet.plugin + "\""), std::string::npos)
                << "the snippet does not use " << snippet.plugin;
            EXPECT_EQ(host.finish(), 0) << host.output;
            EXPECT_NE(host.output.find("\" loaded"), std::string::npos) << host.output;
        }
    }
    fs::remove_all(scratch);
}
