// Every plug-in folder has a README with a "## Parameters" section and scene
// snippets, and every snippet loads and runs in kestra-host as written,
// printing the lines the README shows after it. A user runs them from the
// repository root; here each runs in a folder of this test's own that holds
// what the root holds for it (./types.ft, examples/).
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "readme_text.h"
#include "test_support/reserved_port.h"

namespace {

namespace fs = std::filesystem;
using namespace readme_text;

}  // namespace

TEST(PluginReadmes, EveryPluginHasOneWithParametersAndASnippet) {
    const std::vector<fs::path> folders = pluginFolders();
    EXPECT_GT(folders.size(), 60u);
    for (const fs::path& folder : folders) {
        SCOPED_TRACE(folder.string());
        ASSERT_TRUE(fs::exists(folder / "README.md"));
        const Readme readme = readReadme(folder);
        EXPECT_TRUE(readme.hasParameters) << "no \"## Parameters\" section";
        EXPECT_FALSE(readme.snippets.empty()) << "no ```json block with a scene";
        for (const Snippet& snippet : readme.snippets) {
            if (snippet.run.empty()) continue;
            EXPECT_TRUE(runLine(snippet.run).has_value())
                << "a snippet's run is shown as\n  " << snippet.run << "\nnot as\n  " << kRunStart << "..." << kRunEnd;
        }
        for (const std::string& run : readme.strayRuns)
            ADD_FAILURE() << "a console block that follows no snippet runs one: " << run;
    }
}

TEST(PluginReadmes, SceneSnippetsLoadAndRunAsShown) {
    struct Run {
        std::string plugin;
        const Snippet* snippet;
        fs::path folder;
    };
    // Each snippet runs as snippet.json in a folder of its own that holds what
    // the repository root holds for it and the files its README gives, with
    // the modules of the plug-ins it names and of the two that plug-ins make
    // on a scene when it has none.
    const std::vector<Readme> readmes = allReadmes();
    std::vector<Run> runs;
    fs::remove_all(fs::current_path() / "snippets");
    for (const Readme& readme : readmes)
        for (const Snippet& snippet : readme.snippets) {
            const fs::path folder = fs::current_path() / "snippets" / (readme.plugin + std::to_string(runs.size()));
            fs::create_directories(folder);
            fs::copy_file(fs::path(FONTIS_SOURCE_DIR) / "types.ft", folder / "types.ft",
                          fs::copy_options::overwrite_existing);
            if (!fs::exists(fs::symlink_status(folder / "examples")))
                fs::create_directory_symlink(fs::path(FONTIS_SOURCE_DIR) / "examples", folder / "examples");
            for (const GivenFile& file : readme.files) std::ofstream(folder / file.name) << file.text;
            std::ofstream(folder / "snippet.json") << snippet.text;
            std::set<std::string> plugins{"Fontis", "FeedInteractive"};
            static const std::regex kPlugin("\"plugin\": \"(\\w+)\"");
            for (std::sregex_iterator it(snippet.text.begin(), snippet.text.end(), kPlugin), end; it != end; ++it)
                plugins.insert((*it)[1]);
            moduleFolder(folder / "modules", plugins);
            runs.push_back({readme.plugin, &snippet, folder});
        }
    EXPECT_GE(runs.size(), readmes.size());
    // A snippet's listener binds the port its README names: no other test
    // program is given that port while the snippets run.
    std::set<int> named;
    static const std::regex kPort("\"UDPPort\": (\\d+)");
    for (const Run& run : runs)
        for (std::sregex_iterator it(run.snippet->text.begin(), run.snippet->text.end(), kPort), end; it != end; ++it)
            named.insert(std::stoi((*it)[1]));
    for (int port : named) test_support::holdNamedUdpPort(port);

    // Each runs as its README shows it run.
    auto command = [&](std::size_t i) {
        std::vector<std::string> args{KESTRA_HOST_PROGRAM, "run", "snippet.json"};
        const std::optional<RunLine> shown = runLine(runs[i].snippet->run);
        for (const std::string& option : shown ? shown->options : kDefaultRun) args.push_back(option);
        args.insert(args.end(), {"--plugins", (runs[i].folder / "modules").string()});
        return Command{args, runs[i].folder, shown ? shown->environment : std::vector<std::string>{}};
    };
    inBatches(runs.size(), command, [&](std::size_t i, int status, const std::string& output) {
        const Run& run = runs[i];
        SCOPED_TRACE(run.plugin + "/README.md:\n" + run.snippet->text);
        EXPECT_NE(run.snippet->text.find("\"plugin\": \"" + run.plugin + "\""), std::string::npos)
            << "the snippet does not use " << run.plugin;
        EXPECT_EQ(status, 0) << output;
        EXPECT_NE(output.find("\" loaded"), std::string::npos) << output;
        std::set<std::string> lines;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);) lines.insert(line);
        for (const std::string& shown : run.snippet->printed)
            EXPECT_TRUE(lines.count(shown)) << "the README shows the line\n  " << shown << "\nbut the run printed\n"
                                            << output;
    });
}
