#pragma once
// The plug-ins' READMEs as the documentation tests read them: the scene
// snippets with the lines shown printed after them, and the names the
// "## Parameters" section gives.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "test_support/host_process.h"

namespace readme_text {

namespace fs = std::filesystem;

// How a README's console block runs a snippet saved as snippet.json, from the
// repository root; the options between these two parts are the run's own.
// Environment settings may come first ("$ TZ=UTC0 build/release/...").
inline const std::string kRunStart = "$ build/release/bin/kestra-host run snippet.json ";
inline const std::string kRunEnd = " --plugins build/release/plugins";
// A snippet shown without a run is run with these.
inline const std::vector<std::string> kDefaultRun = {"--frames", "3", "--fps", "0"};

struct Snippet {
    std::string text;
    std::string run;                   // the "$ " line of its console block
    std::vector<std::string> printed;  // lines the README shows it printing
};

// What a run line gives the run: its environment settings ("TZ=UTC0") and
// its options ("--frames 14 --fps 0 --input snippet.input").
struct RunLine {
    std::vector<std::string> environment;
    std::vector<std::string> options;
};

// The run line, or nothing when the line is not a run of snippet.json as the
// READMEs show it.
inline std::optional<RunLine> runLine(const std::string& shown) {
    RunLine run;
    std::string line = shown;
    // "$ NAME=value ..." settings: capitals, digits and '_' before the '='.
    static const std::regex kSetting("^\\$ ([A-Z_][A-Z0-9_]*=[^ ]*) ");
    for (std::smatch setting; std::regex_search(line, setting, kSetting);) {
        run.environment.push_back(setting[1]);
        line = "$ " + setting.suffix().str();
    }
    if (line.size() < kRunStart.size() + kRunEnd.size() || line.rfind(kRunStart, 0) != 0 ||
        line.compare(line.size() - kRunEnd.size(), kRunEnd.size(), kRunEnd) != 0)
        return std::nullopt;
    std::istringstream words(line.substr(kRunStart.size(), line.size() - kRunStart.size() - kRunEnd.size()));
    for (std::string word; words >> word;) run.options.push_back(word);
    return run;
}

// A file a README gives for its snippets: a block whose fence names it
// ("```csv FT_ConvTables_teams.csv"), written into the folder they run in.
struct GivenFile {
    std::string name;
    std::string text;
};

struct Readme {
    std::string plugin;
    std::vector<Snippet> snippets;
    std::vector<GivenFile> files;
    bool hasParameters = false;
    std::set<std::string> named;          // the code spans of "## Parameters"
    std::vector<std::string> tableNames;  // the first cells of its table rows
    std::vector<std::string> strayRuns;   // runs of snippet.json shown after no snippet
};

inline void addCodeSpans(const std::string& line, std::set<std::string>& spans) {
    static const std::regex kSpan("`([^`]+)`");
    for (std::sregex_iterator it(line.begin(), line.end(), kSpan), end; it != end; ++it) spans.insert((*it)[1]);
}

// A snippet is a ```json block, or an indented block, that holds a scene; a
// ```console block right after it (no other block between) shows what running
// it prints.
inline Readme readReadme(const fs::path& folder) {
    Readme readme;
    readme.plugin = folder.filename().string();
    std::ifstream in(folder / "README.md");
    std::string fence, block, indented;
    bool inBlock = false, inParameters = false, afterSnippet = false, afterBlank = true;
    auto endIndented = [&] {
        if (indented.find("\"scene\"") != std::string::npos) {
            readme.snippets.push_back({indented, {}, {}});
            afterSnippet = true;
        }
        indented.clear();
    };
    for (std::string line; std::getline(in, line);) {
        if (!inBlock && (!indented.empty() || afterBlank) && line.rfind("    ", 0) == 0) {
            indented += line.substr(4) + "\n";
            continue;
        }
        if (!indented.empty() && !line.empty()) endIndented();
        afterBlank = line.empty();
        if (line.rfind("```", 0) == 0) {
            if (!inBlock) {
                fence = line;
                block.clear();
            } else if (fence == "```json" && block.find("\"scene\"") != std::string::npos) {
                readme.snippets.push_back({block, {}, {}});
                afterSnippet = true;
            } else {
                static const std::regex kFileFence("```\\w+ ([\\w.-]+)");
                std::smatch file;
                if (std::regex_match(fence, file, kFileFence)) readme.files.push_back({file[1], block});
                afterSnippet = false;
            }
            inBlock = !inBlock;
            continue;
        }
        if (inBlock) {
            block += line + "\n";
            if (fence == "```console" && !afterSnippet && line.find(" snippet.json") != std::string::npos)
                readme.strayRuns.push_back(line);
            if (fence == "```console" && afterSnippet && !line.empty()) {
                if (line.rfind("$ ", 0) == 0)
                    readme.snippets.back().run = line;
                else
                    readme.snippets.back().printed.push_back(line);
            }
            continue;
        }
        if (line.rfind("# ", 0) == 0 || line.rfind("## ", 0) == 0) inParameters = line == "## Parameters";
        if (!inParameters) continue;
        readme.hasParameters = true;
        addCodeSpans(line, readme.named);
        static const std::regex kRow("^\\| `([^`]+)` \\|.*");
        std::smatch row;
        if (std::regex_match(line, row, kRow)) readme.tableNames.push_back(row[1]);
    }
    endIndented();
    return readme;
}

inline std::vector<fs::path> pluginFolders() {
    std::vector<fs::path> folders;
    for (const auto& kind : fs::directory_iterator(fs::path(FONTIS_SOURCE_DIR) / "plugins"))
        if (kind.is_directory())
            for (const auto& plugin : fs::directory_iterator(kind.path()))
                if (plugin.is_directory() && fs::exists(plugin.path() / "CMakeLists.txt"))
                    folders.push_back(plugin.path());
    std::sort(folders.begin(), folders.end());
    return folders;
}

inline std::vector<Readme> allReadmes() {
    std::vector<Readme> readmes;
    for (const fs::path& folder : pluginFolders()) readmes.push_back(readReadme(folder));
    return readmes;
}

// A folder of links to the modules of the named plug-ins, made in `folder`:
// a host run loads them much faster than the whole set. A name without a
// module (one the host provides itself) is left out.
inline fs::path moduleFolder(const fs::path& folder, const std::set<std::string>& plugins) {
    fs::create_directories(folder);
    for (const std::string& plugin : plugins) {
        const fs::path module = fs::path(FONTIS_PLUGIN_DIR) / (plugin + ".so");
        if (fs::exists(module) && !fs::exists(fs::symlink_status(folder / module.filename())))
            fs::create_symlink(module, folder / module.filename());
    }
    return folder;
}

// One run of kestra-host: its arguments, the folder it starts in and the
// environment settings added to the test's own.
struct Command {
    std::vector<std::string> args;
    fs::path folder;
    std::vector<std::string> environment = {};
};

// Runs kestra-host a few times at once (each run is short, most of it loading
// modules) and hands each run's exit status and output to `each`.
inline void inBatches(std::size_t count, const std::function<Command(std::size_t)>& command,
                      const std::function<void(std::size_t, int, const std::string&)>& each) {
    constexpr std::size_t kAtOnce = 4;
    for (std::size_t first = 0; first < count; first += kAtOnce) {
        std::vector<std::unique_ptr<fontis_test::HostProcess>> hosts;
        const std::size_t end = std::min(count, first + kAtOnce);
        for (std::size_t i = first; i < end; ++i) {
            const Command c = command(i);
            hosts.push_back(std::make_unique<fontis_test::HostProcess>(c.args, c.folder.string(), c.environment));
        }
        for (std::size_t i = first; i < end; ++i) {
            fontis_test::HostProcess& host = *hosts[i - first];
            const int status = host.finish();
            each(i, status, host.output);
        }
    }
}

}  // namespace readme_text
