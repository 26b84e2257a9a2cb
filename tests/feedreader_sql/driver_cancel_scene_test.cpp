// A PostgreSQL statement that runs past the transfer bound is ended by the
// driver's own cancel, which needs no login: also when the server's cancel,
// asked from a second session of the reader's role, cannot come because the
// role may hold one connection only. In a scene run by kestra-host with the
// bound shortened through the host's environment, the query ends at the bound
// with the query's own reason (the reader's helper process, ended a grace
// later, would give only the read's), and a JSON reader of the same scene
// answers right after.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PostgresFixture.h"
#include "ReaderScene.h"
#include "test_support/host_process.h"

namespace fs = std::filesystem;

namespace {

// Runs `sql` as the fixture's superuser (the readers' role may only read),
// through psql: an ODBC connection of the test's own would leave the
// driver's log of the system's set-up in /tmp.
void asSuperuser(const std::string& sql) {
    auto state = postgres_fixture::state();
    const std::string command = "PGPASSWORD='" + state["SUPERUSER_PASSWORD"] + "' psql -X -q -v ON_ERROR_STOP=1 " +
                                "-h 127.0.0.1 -p " + state["PORT"] + " -U " + state["SUPERUSER"] + " -d " +
                                state["DATABASE"] + " -c \"" + sql + "\"";
    EXPECT_EQ(std::system(command.c_str()), 0) << sql;
}

}  // namespace

TEST(ReaderDriverCancel, AStatementEndsAtTheBoundThoughNoSecondSessionCanLogIn) {
    ASSERT_FALSE(postgres_fixture::state()["PORT"].empty()) << "the PostgreSQL fixture did not start";
    // A role of this test's own: the fixture's one-connection role is held by
    // tests running beside it.
    asSuperuser("DROP ROLE IF EXISTS fontis_cancel_single");
    asSuperuser("CREATE ROLE fontis_cancel_single LOGIN PASSWORD 'cancel-single-secret' CONNECTION LIMIT 1");
    const fs::path work = fs::current_path();
    std::ofstream(work / "feed.json") << R"({"v": "first-answer"})";
    const std::string query = "SELECT pg_sleep(60)::text AS a";
    const std::string file = reader_scene::readerContainer(
        "File", R"("queryMode": 3, "filename": "feed.json", "xpath": "v", "mode": 3, "logLevel": 0)", true, "1.0");
    const std::string sleep = reader_scene::readerContainer(
        "Sleep",
        reader_scene::sqlParams(postgres_fixture::connectionAs("fontis_cancel_single", "cancel-single-secret"), query) +
            R"(, "mode": 4, "logLevel": 0)");
    std::ofstream(work / "cancel.json") << reader_scene::sceneText("Test/DriverCancel", {file, sleep});
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "cancel.json", "--fps", "25", "--changes-only", "--plugins", FONTIS_PLUGIN_DIR},
        work.string(), {"FEEDREADER_TRANSFER_BOUND=4"});
    ASSERT_TRUE(host.waitFor("first-answer", 120)) << host.output;
    const auto start = std::chrono::steady_clock::now();
    std::ofstream(work / "feed.json") << R"({"v": "second-answer"})";
    ASSERT_TRUE(host.waitFor("Sleep/Console: geometry TEXT.text: \"\" -> \"Sleep_READER_NUM_RECORDS=0;", 120))
        << host.output;
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_NE(host.output.find("Sleep_READER_NUM_RECORDS=0;Failed to open recordset with query " + query +
                               "\\nThe query ran longer than the transfer bound of 4 s and was stopped."),
              std::string::npos)
        << host.output;
    // The bound, and what a loaded machine adds.
    EXPECT_GE(took, 3.5);
    EXPECT_LE(took, 4 + 1.5);
    EXPECT_TRUE(host.waitFor("second-answer", 60)) << host.output;
}
