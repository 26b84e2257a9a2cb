// What a PostgreSQL answer can make the host hold, in a scene run by
// kestra-host against the server of the test fixture: an answer of 3 GB is
// stopped at the reader's answer bound, and the host's memory grows by far
// less than the answer, because the driver reads it a hundred rows at a time
// whatever the sender's connection string asks.
#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "PostgresFixture.h"
#include "ReaderScene.h"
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
        fs::current_path().string());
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
