// The driver set-up that the PostgreSQL driver package installs turns the
// driver's communication log on for every connection, and no connection
// string item turns it off again: each connection would leave a log, readable
// by everyone, in /tmp (whatever TMPDIR says). The reader's helper process
// reads a set-up of its own without such items, so a PostgreSQL read in a
// scene run by kestra-host leaves no driver log, neither in /tmp nor in the
// host's temporary folder (a folder of the test's own), and that set-up goes
// with the host.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HelperProcesses.h"
#include "PostgresFixture.h"
#include "ReaderScene.h"
#include "test_support/host_process.h"

namespace fs = std::filesystem;

namespace {

bool isDriverLog(const std::string& name) { return name.rfind("psqlodbc_", 0) == 0 || name.rfind("mylog_", 0) == 0; }

// The driver's logs in `folder` (named after the program, the user and the
// process id) written since `since`; those of the processes `pids` only, when
// given (an older log of an earlier process with the same id is not ours).
std::vector<std::string> driverLogs(const fs::path& folder, fs::file_time_type since,
                                    const std::vector<pid_t>& pids = {}) {
    std::vector<std::string> logs;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!isDriverLog(name)) continue;
        std::error_code gone;
        const fs::file_time_type written = fs::last_write_time(entry.path(), gone);
        if (gone || written < since) continue;
        bool ours = pids.empty();
        for (pid_t pid : pids) {
            const std::string end = std::to_string(pid) + ".log";
            ours = ours || (name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0);
        }
        if (ours) logs.push_back(entry.path().string());
    }
    return logs;
}

}  // namespace

TEST(ReaderDriverLog, APostgresReadLeavesNoDriverLog) {
    ASSERT_FALSE(postgres_fixture::state()["PORT"].empty()) << "the PostgreSQL fixture did not start";
    const fs::path work = fs::current_path();
    const fs::path tmp = work / "tmp";
    fs::remove_all(tmp);
    fs::create_directories(tmp);
    // The system stamps files by a coarser clock than this one.
    const fs::file_time_type start = fs::file_time_type::clock::now() - std::chrono::seconds(1);
    std::ofstream(work / "driver_log.json") << reader_scene::sceneText(
        "Test/DriverLog",
        {reader_scene::readerContainer(
            "Plain", reader_scene::sqlParams(postgres_fixture::connection(), "SELECT 'fetched' AS x") +
                         R"(, "mode": 4, "logLevel": 4)")});
    fontis_test::HostProcess host({KESTRA_HOST_PROGRAM, "run", "driver_log.json", "--fps", "25", "--changes-only",
                                   "--plugins", FONTIS_PLUGIN_DIR},
                                  work.string(), {"TMPDIR=" + tmp.string()});
    ASSERT_TRUE(host.waitFor("Plain/Console: geometry TEXT.text: \"\" -> \"fetched\"", 120)) << host.output;
    std::vector<pid_t> pids = reader_scene::helperProcesses(host.pid());
    ASSERT_FALSE(pids.empty()) << "no helper process ran the read";
    pids.push_back(host.pid());
    host.stop();
    EXPECT_EQ(driverLogs("/tmp", start, pids), std::vector<std::string>{});
    EXPECT_EQ(driverLogs(tmp, start), std::vector<std::string>{});
    // The helper's set-up went with the host.
    EXPECT_TRUE(fs::is_empty(tmp)) << fs::directory_iterator(tmp)->path();
}
