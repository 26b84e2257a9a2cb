// PostgreSQL readers in scenes run by kestra-host against the server of the
// test fixture: the server reads a query before it runs (a text of several
// statements is refused and none of them runs), what a query's functions
// write past the read-only session is never kept, and an answer of 3 GB is
// stopped at the reader's answer bound while the host's memory grows by far
// less than the answer, because the driver reads it a hundred rows at a time
// whatever the sender's connection string asks.
#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "PostgresFixture.h"
#include "ReaderScene.h"
#include "ReaderSceneRun.h"
#include "test_support/host_process.h"
#include "test_support/process_memory.h"

namespace fs = std::filesystem;

TEST(ReaderPostgresAnswer, AnAnswerLargerThanTheBoundIsStoppedWithoutBeingHeld) {
    ASSERT_FALSE(postgres_fixture::state()["PORT"].empty()) << "the PostgreSQL fixture did not start";
    // The sender asks for the whole result at once.
    const std::string connStr = postgres_fixture::connection() + "UseDeclareFetch=0;Fetch=100000000";
    const std::string query = "SELECT repeat('x', 1000) AS v FROM generate_series(1, 3000000)";
    std::ofstream(fs::current_path() / "answer.json") << reader_scene::sceneText(
        "Test/PostgresAnswer", {reader_scene::readerContainer(
                                   "Big", reader_scene::sqlParams(connStr, query) + R"(, "mode": 4, "logLevel": 0)")});

    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "answer.json", "--fps", "25", "--changes-only", "--plugins", FONTIS_PLUGIN_DIR},
        fs::current_path().string(), {"FEEDREADER_TRANSFER_BOUND=600"});  // the size bound comes first
    ASSERT_TRUE(host.waitFor("scene \"Test/PostgresAnswer\" loaded", 60)) << host.output;
    const long loaded = test_support::peakResidentKb(host.pid());
    const std::string stopped =
        "Big/Console: geometry TEXT.text: \"\" -> \"Big_READER_NUM_RECORDS=0;The answer is larger than 64 MiB.";
    ASSERT_TRUE(host.waitFor(stopped, 120)) << host.output;
    const long peak = test_support::peakResidentKb(host.pid());
    ASSERT_GT(loaded, 0);
    // The 64 MiB the reader gathered, its copies and the sanitizer's keeping
    // of freed memory: well under 1.5 GiB; the whole answer would be 3 GB.
    EXPECT_LT(peak - loaded, 1536L * 1024) << "the host grew from " << loaded << " kB to " << peak << " kB";
}

TEST(ReaderPostgresQuery, TheServerReadsTheQueryAndNothingItWritesIsKept) {
    ASSERT_FALSE(postgres_fixture::state()["PORT"].empty()) << "the PostgreSQL fixture did not start";
    const std::string connStr = postgres_fixture::connection();
    const auto reader = [&](const std::string& name, const std::string& query) {
        return reader_scene::readerContainer(name,
                                             reader_scene::sqlParams(connStr, query) + R"(, "mode": 4, "logLevel": 0)");
    };
    const std::string several = "SELECT 1 AS a; COMMIT; BEGIN READ WRITE; DELETE FROM quotes; COMMIT";
    std::ofstream(fs::current_path() / "rules.json") << reader_scene::sceneText(
        "Test/PostgresRules", {reader("Several", several), reader("Object", "SELECT lo_from_bytea(0, 'kept?') AS o")});
    const std::string refused =
        "Several/Console: geometry TEXT.text: \"\" -> \"Several_READER_NUM_RECORDS=0;Failed to "
        "open recordset with query " +
        several +
        "\\nThe PostgreSQL server does not read the query as one statement that gives rows, "
        "which is all a reader's query may be.\\nError\\n";
    const std::string made = "Object/Console: geometry TEXT.text: \"\" -> \"";
    const std::string output = reader_scene::runUntilShown(fs::current_path().string(), "rules.json", {refused, made});
    EXPECT_NE(output.find(refused), std::string::npos) << output;

    // What is left in the database, read by a scene of its own.
    std::ofstream(fs::current_path() / "left.json") << reader_scene::sceneText(
        "Test/PostgresLeft",
        {reader("Left",
                "SELECT (SELECT count(*) FROM quotes) || '/' || (SELECT count(*) FROM pg_largeobject_metadata) "
                "AS n")});
    const std::string left = "Left/Console: geometry TEXT.text: \"\" -> \"1/0\"";
    EXPECT_NE(reader_scene::runUntilShown(fs::current_path().string(), "left.json", {left}).find(left),
              std::string::npos);
}
