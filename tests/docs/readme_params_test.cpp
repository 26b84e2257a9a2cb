// The "## Parameters" section of every plug-in's README names every parameter
// the plug-in shows, and every row of its tables names a parameter the
// plug-in registers: a scene file takes those names, not the editor's labels.
// The registration is what `kestra-host params` lists.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "readme_text.h"

namespace {

namespace fs = std::filesystem;
using namespace readme_text;

struct Registered {
    std::string name;
    bool hidden = false;
};

// The parameters of a `kestra-host params` listing ("11  negative  "Negative
// Numbers Display"  radio ...", "(hidden)" at the end of hidden ones). The
// user-data areas and the frame's bookkeeping are no parameters a user sets.
std::vector<Registered> registeredParameters(const std::string& listing) {
    static const std::regex kLine("^\\d+\\s+(\\S+)\\s+\".*");
    std::vector<Registered> out;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, kLine) || line.find(" userdata ") != std::string::npos) continue;
        if (m[1] == "Magic" || m[1] == "IsRemote") continue;
        const bool hidden = line.size() >= 8 && line.compare(line.size() - 8, 8, "(hidden)") == 0;
        out.push_back({m[1], hidden});
    }
    return out;
}

// A table name stands for one parameter, or with "<n>" for a numbered row of
// them (`Value<n>`: Value1, Value2, ...).
bool namesParameter(const std::string& tableName, const std::string& parameter) {
    const std::size_t n = tableName.find("<n>");
    if (n == std::string::npos) return tableName == parameter;
    const std::string head = tableName.substr(0, n), tail = tableName.substr(n + 3);
    if (parameter.size() <= head.size() + tail.size() || parameter.compare(0, head.size(), head) != 0 ||
        parameter.compare(parameter.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const std::string digits = parameter.substr(head.size(), parameter.size() - head.size() - tail.size());
    return std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

TEST(PluginReadmes, ParameterSectionsNameWhatASceneFileTakes) {
    const std::vector<Readme> readmes = allReadmes();
    // Each plug-in is listed from a folder holding its module alone.
    auto command = [&](std::size_t i) {
        const std::string plugin = readmes[i].plugin;
        EXPECT_TRUE(fs::exists(fs::path(FONTIS_PLUGIN_DIR) / (plugin + ".so"))) << plugin;
        const fs::path modules = moduleFolder(fs::current_path() / "modules" / plugin, {plugin});
        return Command{{KESTRA_HOST_PROGRAM, "params", plugin, "--plugins", modules.string()}, fs::current_path()};
    };
    inBatches(readmes.size(), command, [&](std::size_t i, int status, const std::string& output) {
        const Readme& readme = readmes[i];
        SCOPED_TRACE(readme.plugin + "/README.md");
        ASSERT_EQ(status, 0) << output;
        const std::vector<Registered> registered = registeredParameters(output);
        EXPECT_NE(output.find(readme.plugin + " (type "), std::string::npos) << output;
        for (const Registered& p : registered) {
            if (p.hidden) continue;
            const bool named = readme.named.count(p.name) != 0 ||
                               std::any_of(readme.tableNames.begin(), readme.tableNames.end(),
                                           [&](const std::string& t) { return namesParameter(t, p.name); });
            EXPECT_TRUE(named) << "the parameter " << p.name << " is not named in \"## Parameters\"";
        }
        for (const std::string& name : readme.tableNames)
            EXPECT_TRUE(std::any_of(registered.begin(), registered.end(),
                                    [&](const Registered& p) { return namesParameter(name, p.name); }))
                << "the table names `" << name << "`, which " << readme.plugin << " does not register";
    });
}
