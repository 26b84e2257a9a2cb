// A test program moves into its own folder before anything else runs; one
// whose folder cannot be made stops with the reason on standard error
// instead of running on, and writing, in the folder it was started from.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct StandRun {
    int status = -1;
    std::string out;
};

// The stand-in test program run with one of its output streams kept.
StandRun runStand(const char* keep) {
    StandRun run;
    const std::string command = std::string("'") + OWN_FOLDER_STAND + "' " + keep;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buf[512];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) run.out.append(buf, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
StandRun standardOutput() { return runStand("2>/dev/null"); }
StandRun standardError() { return runStand("2>&1 >/dev/null"); }

TEST(OwnFolder, AFolderThatCannotBeMadeStopsTheProgramWithTheReason) {
    const fs::path blocker = fs::path(STAND_FOLDER).parent_path();
    fs::remove_all(blocker);
    std::ofstream(blocker) << "a file where the folder's parent would be\n";
    const StandRun out = standardOutput();
    EXPECT_NE(out.status, 0);
    EXPECT_EQ(out.out, "");  // main never ran
    const StandRun err = standardError();
    EXPECT_NE(err.status, 0);
    EXPECT_EQ(err.out,
              std::string("own_folder_stand: cannot make its own folder ") + STAND_FOLDER + ": Not a directory\n");
    fs::remove(blocker);
}

TEST(OwnFolder, TheProgramRunsInItsOwnFolderWhereverItIsStarted) {
    fs::remove_all(fs::path(STAND_FOLDER).parent_path());
    const StandRun out = standardOutput();
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.out, std::string("running in ") + STAND_FOLDER + "\n");
    EXPECT_TRUE(fs::is_directory(STAND_FOLDER));
    fs::remove_all(fs::path(STAND_FOLDER).parent_path());
}

}  // namespace
