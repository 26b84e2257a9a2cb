// The bounds of a PostgreSQL read, in scenes run by kestra-host against the
// server of the test fixture, with the transfer bound shortened through the
// host's environment. One deadline covers the whole read: rows that come
// slowly through the driver's cursor, a query whose reading by the server
// waits (for a lock the test holds), and a read whose reading takes most of
// the bound and whose execution the rest each end at the bound, and a JSON
// reader of the same scene answers right afterwards. The server measures the
// rows it sends: a value of 100 MB, or a hundred rows of 1 MB, is stopped at
// the row that passes 64 MiB, before the server sends it, and the host's
// memory hardly grows.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "FixtureSession.h"
#include "PostgresFixture.h"
#include "ReaderScene.h"
#include "ReaderSceneRun.h"
#include "test_support/host_process.h"
#include "test_support/process_memory.h"

namespace fs = std::filesystem;

namespace {

const std::string kBound = "The query ran longer than the transfer bound of 3 s and was stopped.";

std::string reader(const std::string& name, const std::string& query) {
    return reader_scene::readerContainer(
        name, reader_scene::sqlParams(postgres_fixture::connection(), query) + R"(, "mode": 4, "logLevel": 0)");
}

std::string failure(const std::string& name, const std::string& query, const std::string& reason) {
    return name + "/Console: geometry TEXT.text: \"\" -> \"" + name +
           "_READER_NUM_RECORDS=0;Failed to open recordset with query " + query + "\\n" + reason;
}

// A JSON reader that asks every second and shows what it read.
std::string jsonReader() {
    return R"({ "name": "Json", "functions": [ { "plugin": "FeedReader", "params": {
        "queryMode": 3, "filename": "feed.json", "xpath": "v", "mode": 3, "table": "T", "show_data": true,
        "varsPrefix": "Json_", "autoLoad": true, "autoLoadInterval": 1.0 } } ],
      "children": [ { "name": "Console", "geometry": { "type": "TEXT", "params": { "text": "" } },
        "functions": [ { "plugin": "FeedText", "params": { "FieldName": "Json_READER_CONSOLE" } } ] } ] })";
}

class PostgresBound : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(postgres_fixture::state()["PORT"].empty()) << "the PostgreSQL fixture did not start";
        postgres_fixture::Session setup;
        setup.run("CREATE TABLE IF NOT EXISTS bound_lock (a integer)");
        setup.run("GRANT SELECT ON bound_lock TO \"" + postgres_fixture::state()["USER"] + "\"");
        std::ofstream(work / "feed.json") << R"({"v": "before"})";
    }

    // kestra-host running `scene` with a transfer bound of 3 s (or `bound`).
    std::unique_ptr<fontis_test::HostProcess> start(const std::string& scene, const std::string& bound = "3") {
        std::ofstream(work / "bound.json") << scene;
        return std::make_unique<fontis_test::HostProcess>(
            std::vector<std::string>{KESTRA_HOST_PROGRAM, "run", "bound.json", "--fps", "25", "--changes-only",
                                     "--plugins", FONTIS_PLUGIN_DIR},
            work.string(), std::vector<std::string>{"FEEDREADER_TRANSFER_BOUND=" + bound});
    }

    // The JSON reader, held up by the one worker, reads the changed document.
    void othersGoOn(fontis_test::HostProcess& host) {
        std::ofstream(work / "feed.json") << R"({"v": "after"})";
        EXPECT_TRUE(host.waitFor("-> \"T[0-0]=\\\"\\\"after\\\"\\\"", 60)) << host.output;
    }

    const fs::path work = fs::current_path();
};

}  // namespace

// The driver fetches a hundred rows at a time, each fetch a statement of its
// own on the server: rows of a second each take 100 s a fetch. Rows slow
// from the first end at the bound while the query opens (its first fetch);
// rows slow after the first hundred end at the bound in a later fetch, the
// answer's rows written so far dropped.
TEST_F(PostgresBound, SlowRowsEndAtTheBound) {
    const std::string rows = "SELECT g::text AS a, pg_sleep(1)::text AS b FROM generate_series(1, 450) g";
    const std::string later =
        "SELECT g::text AS a, CASE WHEN g > 100 THEN pg_sleep(1)::text END AS b FROM generate_series(1, 450) g";
    auto host =
        start(reader_scene::sceneText("Test/SlowRows", {jsonReader(), reader("Rows", rows), reader("Later", later)}));
    ASSERT_TRUE(host->waitFor("before", 60)) << host->output;
    ASSERT_TRUE(host->waitFor(failure("Rows", rows, kBound), 60)) << host->output;
    ASSERT_TRUE(host->waitFor("Later/Console: geometry TEXT.text: \"\" -> \"Later_READER_NUM_RECORDS=0;" + kBound, 60))
        << host->output;
    othersGoOn(*host);
}

// The server's reading of the query (its parse, before it runs) waits for
// a lock that is never given: it ends at the bound all the same.
TEST_F(PostgresBound, AReadingThatWaitsEndsAtTheBound) {
    postgres_fixture::Session holder;
    holder.lock("bound_lock");
    const std::string waiting = "SELECT count(*) AS n FROM bound_lock";
    auto host = start(reader_scene::sceneText("Test/Reading", {jsonReader(), reader("Reading", waiting)}));
    ASSERT_TRUE(host->waitFor("before", 60)) << host->output;
    EXPECT_TRUE(host->waitFor(failure("Reading", waiting, kBound), 60)) << host->output;
    othersGoOn(*host);
    holder.end();
}

// The reading waits for the lock about 1.8 s of the bound's 3 s, and the
// query then runs 1.8 s: the read passes the one deadline and is stopped,
// where a bound counted anew after the reading would let it answer.
TEST_F(PostgresBound, TheReadingCountsAgainstTheOneDeadline) {
    postgres_fixture::Session holder, watcher;
    holder.lock("bound_lock");
    const std::string query = "SELECT pg_sleep(1.8)::text AS a, (SELECT count(*) FROM bound_lock) AS n";
    auto host = start(reader_scene::sceneText("Test/Step", {reader("Step", query)}));
    const auto waited = [&] {
        return watcher.number(
                   "SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND "
                   "query LIKE '%feedreader_calls%'") > 0;
    };
    // A generous bound; the test's time-out catches a hang.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!waited() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(waited()) << "the reader's reading never waited for the lock\n" << host->output;
    // The lock is let go once the server has seen the reading wait 1.8 s,
    // and before the bound: past it the wait alone would end the read.
    const auto waitedMs = [&] {
        return watcher.number(
            "SELECT coalesce(max(extract(epoch FROM clock_timestamp() - query_start) * 1000), 0)::bigint FROM "
            "pg_stat_activity WHERE wait_event_type = 'Lock' AND query LIKE '%feedreader_calls%'");
    };
    long long ms = 0;
    while ((ms = waitedMs()) < 1800 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_GE(ms, 1800) << host->output;
    ASSERT_LT(ms, 2800) << "the lock was held too long to tell one deadline from two\n" << host->output;
    holder.end();
    EXPECT_TRUE(host->waitFor(failure("Step", query, kBound), 60)) << host->output;
}

// A value of 100 MB, and a hundred rows of 1 MB that one fetch would hold,
// are stopped by the server at the row that passes the bound; the host's
// memory grows by far less than either. A query that ends with a `;` runs as
// it is.
TEST_F(PostgresBound, TheServerRefusesRowsPastTheFetchBound) {
    const std::string value = "SELECT repeat('x', 100000000) AS a";
    const std::string rows = "SELECT repeat('y', 1000000) AS a FROM generate_series(1, 100)";
    const std::string fits = "SELECT length(repeat('z', 1000000)) AS a FROM generate_series(1, 100) LIMIT 1;";
    // The server takes seconds to make and measure the value: the bound is the real one.
    auto host = start(reader_scene::sceneText("Test/FetchBound",
                                              {reader("Value", value), reader("Rows", rows), reader("Fits", fits)}),
                      "30");
    ASSERT_TRUE(host->waitFor("scene \"Test/FetchBound\" loaded", 60)) << host->output;
    const long loaded = test_support::peakResidentKb(host->pid());
    const std::string refused =
        "The rows of the query that the driver fetches at once (100) would be larger than 64 MiB, the most a fetch "
        "may hold: the server stopped the query there.";
    EXPECT_TRUE(host->waitFor(failure("Value", value, refused), 120)) << host->output;
    EXPECT_TRUE(host->waitFor(failure("Rows", rows, refused), 120)) << host->output;
    EXPECT_TRUE(host->waitFor("Fits/Console: geometry TEXT.text: \"\" -> \"1000000\"", 120)) << host->output;
    const long peak = test_support::peakResidentKb(host->pid());
    ASSERT_GT(loaded, 0);
    // The value alone is 100 MB (600 MB in the host when the driver took it whole).
    EXPECT_LT(peak - loaded, 256L * 1024) << "the host grew from " << loaded << " kB to " << peak << " kB";
}
