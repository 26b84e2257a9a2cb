// Every example of docs/guide.md runs as written: kestra-host runs the
// guide's scene, the datagrams of the guide's console blocks go to it over
// UDP on loopback, and each line the guide shows after them must be printed.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "test_support/host_process.h"
#include "test_support/reserved_port.h"

namespace {

namespace fs = std::filesystem;
using fontis_test::HostProcess;

const std::string kDocs = std::string(FONTIS_SOURCE_DIR) + "/docs";

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One step of the guide: the datagrams of one `$ bash scripts/send.sh PORT ...`
// line, and the lines the guide shows after it.
struct Step {
    int port = 0;
    std::vector<std::string> datagrams;
    std::vector<std::string> printed;
};

// The words of a shell line made of single-quoted words (with '\'' for an
// apostrophe, as the guide writes them) and plain words.
std::vector<std::string> shellWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\'') {
            const std::size_t close = line.find('\'', i + 1);
            EXPECT_NE(close, std::string::npos) << line;
            if (close == std::string::npos) break;
            word += line.substr(i + 1, close - i - 1);
            i = close;
            inWord = true;
        } else if (c == '\\' && i + 1 < line.size()) {
            word += line[++i];
            inWord = true;
        } else if (c == ' ') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

// The steps of the guide's ```console blocks, in order.
std::vector<Step> guideSteps(const std::string& guide) {
    static const std::string kSend = "$ bash scripts/send.sh ";
    std::vector<Step> steps;
    std::istringstream in(guide);
    bool inConsole = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("```", 0) == 0) {
            inConsole = !inConsole && line == "```console";
            continue;
        }
        if (!inConsole) continue;
        if (line.rfind(kSend, 0) == 0) {
            std::vector<std::string> words = shellWords(line.substr(kSend.size()));
            Step step;
            step.port = std::stoi(words.at(0));
            step.datagrams.assign(words.begin() + 1, words.end());
            steps.push_back(step);
        } else if (!line.empty() && line[0] != '$' && !steps.empty()) {
            // The frame number differs from run to run; a dump's lines are
            // indented with tabs that an editor may have turned into blanks.
            std::string shown = std::regex_replace(line, std::regex(R"(^\[frame \d+\] )"), "");
            shown.erase(0, shown.find_first_not_of(" \t"));
            steps.back().printed.push_back(shown);
        }
    }
    return steps;
}

}  // namespace

TEST(Guide, EveryExampleRunsAsWritten) {
    const std::vector<Step> steps = guideSteps(readFile(kDocs + "/guide.md"));
    ASSERT_GE(steps.size(), 5u) << "the guide's console blocks were not found";

    // The guide's scene, listening on a port of the test's own.
    const int guidePort = steps.front().port;
    const int port = test_support::reserveUdpPort();
    ASSERT_NE(port, 0);
    std::string scene = readFile(kDocs + "/guide/board.json");
    const std::string setting = "\"UDPPort\": " + std::to_string(guidePort);
    ASSERT_NE(scene.find(setting), std::string::npos) << "the guide sends to a port its scene does not use";
    scene.replace(scene.find(setting), setting.size(), "\"UDPPort\": " + std::to_string(port));
    const fs::path folder = fs::temp_directory_path() / ("guide_test_" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "board.json") << scene;

    // The object types the guide's run line names.
    const std::string types = "FT_OBJECTS_FILE=docs/guide/types.ft";
    ASSERT_NE(readFile(kDocs + "/guide.md").find("    " + types + " build/release/bin/kestra-host run"),
              std::string::npos)
        << "the guide runs its scene without " << types;
    HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", (folder / "board.json").string(), "--fps", "25", "--plugins", FONTIS_PLUGIN_DIR},
        {}, {"FONTIS_DUMP_DIR=" + folder.string(), "FT_OBJECTS_FILE=" + kDocs + "/guide/types.ft"});
    ASSERT_TRUE(host.waitFor("scene \"Guide/Board\" loaded", 30)) << host.output;

    for (const Step& step : steps) {
        EXPECT_EQ(step.port, guidePort);
        const std::size_t before = host.output.size();
        for (const std::string& datagram : step.datagrams) {
            fontis_test::sendDatagram(port, datagram);
            // Each datagram gets frames of its own, as when typed by hand.
            host.readFor(120);
        }
        // The lines shown after a step must all come, each after the one before.
        std::size_t from = before;
        for (const std::string& line : step.printed) {
            for (int waited = 0; host.output.find(line, from) == std::string::npos && waited < 100; ++waited)
                host.readFor(50);
            const std::size_t at = host.output.find(line, from);
            ASSERT_NE(at, std::string::npos)
                << "after sending " << ::testing::PrintToString(step.datagrams) << "\nexpected: " << line << "\n"
                << host.output.substr(before);
            from = at + line.size();
        }
    }
    host.stop();
    fs::remove_all(folder);
}
