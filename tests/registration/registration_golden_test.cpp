// Every real plug-in's registration (name, type, folder, version, and per
// parameter its number, name, label, kind, default, limits and visibility),
// printed by `kestra-host params`, is the golden text checked in beside this
// test. A table change that moves a label or a default fails here.
//
// FONTIS_UPDATE_GOLDEN=1 writes the goldens from the build instead of
// comparing (scripts/update-goldens.sh does that); review the diff.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "test_support/host_process.h"
#include "test_support/real_plugins.h"

namespace {

namespace fs = std::filesystem;

using test_support::realPlugins;

bool updating() {
    const char* flag = std::getenv("FONTIS_UPDATE_GOLDEN");
    return flag && *flag && std::string(flag) != "0";
}

// A plug-in folder holding only NAME's module: `params` then loads one module,
// not every module of the build (under the sanitizers that is most of the time).
std::string folderOf(const std::string& name) {
    const fs::path folder = fs::current_path() / "registration_modules" / name;
    fs::create_directories(folder);
    const fs::path link = folder / (name + ".so");
    std::error_code ignored;
    fs::remove(link, ignored);
    fs::create_symlink(fs::path(FONTIS_PLUGIN_DIR) / (name + ".so"), link);
    return folder.string();
}

// What `kestra-host params NAME` prints for NAME's module.
std::string registrationOf(const std::string& name, int& status) {
    fontis_test::HostRun run =
        fontis_test::runToEnd({KESTRA_HOST_PROGRAM, "params", name, "--plugins", folderOf(name)});
    status = run.status;
    std::string& out = run.output;
    // What modules print while they load (the library's banner when a plug-in
    // reads the configuration at registration) is not registration.
    const std::size_t start = out.find("\n" + name + " (type ");
    if (out.rfind(name + " (type ", 0) != 0 && start != std::string::npos) out.erase(0, start + 1);
    return out;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class Registration : public ::testing::TestWithParam<std::string> {};

TEST_P(Registration, MatchesItsGoldenText) {
    const std::string name = GetParam();
    int status = -1;
    const std::string actual = registrationOf(name, status);
    ASSERT_EQ(status, 0) << actual;
    const fs::path golden = fs::path(REGISTRATION_GOLDEN_DIR) / (name + ".txt");
    if (updating()) {
        std::ofstream(golden, std::ios::binary | std::ios::trunc) << actual;
        GTEST_SKIP() << "wrote " << golden;
    }
    ASSERT_TRUE(fs::exists(golden)) << "no golden text for " << name
                                    << "; write it with scripts/update-goldens.sh and review it";
    EXPECT_EQ(actual, readFile(golden)) << "the registration of " << name
                                        << " changed; if that is meant, run scripts/update-goldens.sh";
}

INSTANTIATE_TEST_SUITE_P(RealPlugins, Registration, ::testing::ValuesIn(realPlugins()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// A golden without a plug-in is a plug-in that was dropped or renamed.
TEST(RegistrationGoldens, EachBelongsToABuiltPlugin) {
    const std::vector<std::string> names = realPlugins();
    const std::set<std::string> built(names.begin(), names.end());
    for (const auto& entry : fs::directory_iterator(REGISTRATION_GOLDEN_DIR))
        EXPECT_TRUE(built.count(entry.path().stem().string())) << entry.path() << " has no plug-in";
}

// The build's plug-in folder holds the real plug-ins and nothing else.
TEST(RegistrationGoldens, PluginFolderHoldsOnlyRealPlugins) {
    const std::vector<std::string> names = realPlugins();
    const std::set<std::string> built(names.begin(), names.end());
    for (const auto& entry : fs::directory_iterator(FONTIS_PLUGIN_DIR)) {
        if (entry.path().extension() != ".so") continue;
        EXPECT_TRUE(built.count(entry.path().stem().string())) << entry.path() << " is no real plug-in";
    }
}

}  // namespace
