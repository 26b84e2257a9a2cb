// A PostgreSQL read that the server holds, in scenes run by kestra-host with
// the transfer bound shortened through the host's environment: a stand-in
// server (PostgresStandIn.h) that holds the query and never acts on a
// cancel, one that sends rows far past what a read may hold, and the
// fixture's server running a slow query for a role whose second session, the
// one that would cancel it, cannot log in. In each the read ends at its bound
// with the reason, within the bound and a margin of its login; a JSON reader
// of the same scene, held up meanwhile by the one worker, answers right
// afterwards; and the host, asked to stop while a read is held again, ends
// within 2 s and leaves no process of its own running.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "FixtureSession.h"
#include "PostgresFixture.h"
#include "PostgresStandIn.h"
#include "ReaderScene.h"
#include "test_support/child_processes.h"
#include "test_support/host_process.h"
#include "test_support/process_memory.h"

namespace fs = std::filesystem;
using sql_test::PostgresStandIn;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

namespace {

constexpr int kBoundSeconds = 5;
// The reason of a read ended at the bound: the query's own end ("The query
// ran longer ...") or the helper process's ("The read ran longer ...").
const std::string kBound = "ran longer than the transfer bound of 5 s and was stopped.";
// What a loaded machine may add before an ended read shows: less than the
// bound less a login, so that a deadline of twice the bound fails.
constexpr auto kMargin = seconds(3);
// The PostgreSQL readers read again after this, past the first read's bound:
// the JSON reader answers in between, and the host is asked to stop during
// the second read.
constexpr auto kInterval = seconds(8);
constexpr auto kStop = seconds(2);

std::string sqlReader(const std::string& name, const std::string& connection, const std::string& query) {
    return reader_scene::readerContainer(
        name, reader_scene::sqlParams(connection, query) + R"(, "mode": 4, "logLevel": 0)", true,
        std::to_string(std::chrono::duration_cast<seconds>(kInterval).count()) + ".0");
}

std::string consoleLine(const std::string& name) {
    return name + "/Console: geometry TEXT.text: \"\" -> \"" + name + "_READER_NUM_RECORDS=0;";
}

class HeldRead : public ::testing::Test {
protected:
    // A helper process the host leaves running when it ends comes to the
    // test, which finds and ends it.
    static void SetUpTestSuite() { test_support::adoptOrphans(); }

    // kestra-host running a JSON reader that asks every second, and
    // `readers`, with a transfer bound of `bound` seconds.
    std::unique_ptr<fontis_test::HostProcess> start(const std::string& scene, const std::vector<std::string>& readers,
                                                    int bound) {
        std::ofstream(work / "feed.json") << R"({"v": "before"})";
        std::vector<std::string> containers = {reader_scene::readerContainer(
            "File", R"("queryMode": 3, "filename": "feed.json", "xpath": "v", "mode": 3, "logLevel": 0)", true, "1.0")};
        containers.insert(containers.end(), readers.begin(), readers.end());
        std::ofstream(work / "held.json") << reader_scene::sceneText(scene, containers);
        return std::make_unique<fontis_test::HostProcess>(
            std::vector<std::string>{KESTRA_HOST_PROGRAM, "run", "held.json", "--fps", "25", "--changes-only",
                                     "--plugins", FONTIS_PLUGIN_DIR},
            work.string(), std::vector<std::string>{"FEEDREADER_TRANSFER_BOUND=" + std::to_string(bound)});
    }

    // Reads the host's output until `done` holds or `deadline` passes,
    // calling `meanwhile` about every 50 ms; when `done` held, if it did.
    static std::optional<Clock::time_point> until(fontis_test::HostProcess& host, const std::function<bool()>& done,
                                                  Clock::time_point deadline,
                                                  const std::function<void()>& meanwhile = {}) {
        for (;;) {
            if (meanwhile) meanwhile();
            if (done()) return Clock::now();
            const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return std::nullopt;
            const auto before = Clock::now();
            host.readFor(static_cast<int>(std::min<long long>(left.count(), 50)));
            // The output has ended: nothing to wait for there.
            if (Clock::now() - before < milliseconds(10)) std::this_thread::sleep_for(milliseconds(20));
        }
    }
    static std::optional<Clock::time_point> shown(fontis_test::HostProcess& host, const std::string& text,
                                                  Clock::time_point deadline,
                                                  const std::function<void()>& meanwhile = {}) {
        return until(
            host, [&] { return host.output.find(text) != std::string::npos; }, deadline, meanwhile);
    }

    // The read whose login was at `login` ends with `line` within `bound`
    // seconds and the margin; the JSON reader, whose document now says
    // "after", answers within the margin of that. False when the read did
    // not end.
    bool endsAtTheBound(fontis_test::HostProcess& host, const std::string& line, Clock::time_point login, int bound,
                        const std::function<void()>& meanwhile = {}, const std::string& reason = "") {
        const auto deadline = login + seconds(bound) + kMargin;
        const auto ended = until(
            host, [&] { return saidOnOneLine(host.output, line, reason); }, deadline, meanwhile);
        EXPECT_TRUE(ended) << "the read did not end within " << bound << " s and a margin of 3 s of its login with\n"
                           << line << " ... " << reason << "\n"
                           << host.output;
        EXPECT_TRUE(shown(host, "-> \"T[0-0]=\\\"\\\"after\\\"\\\"", ended.value_or(deadline) + kMargin, meanwhile))
            << "the JSON reader did not answer within 3 s after the read ended\n"
            << host.output;
        return ended.has_value();
    }

    // `output` has a line that holds `start` and then `reason`.
    static bool saidOnOneLine(const std::string& output, const std::string& start, const std::string& reason) {
        for (std::size_t at = output.find(start); at != std::string::npos; at = output.find(start, at + 1)) {
            const std::size_t end = output.find('\n', at);
            if (output.substr(at, end == std::string::npos ? end : end - at).find(reason) != std::string::npos)
                return true;
        }
        return false;
    }

    // Asked to stop, the host ends within 2 s and leaves no process running.
    static void stopsAndLeavesNothing(fontis_test::HostProcess& host) {
        const std::vector<test_support::ProcessEntry> during = test_support::descendantsOf(host.pid());
        const auto asked = Clock::now();
        const bool stopped = host.stopsWithin(kStop);
        const double took = std::chrono::duration<double>(Clock::now() - asked).count();
        EXPECT_TRUE(stopped) << "the host still ran " << took << " s after SIGTERM\n" << host.output;
        host.stop();
        const auto left = test_support::leftAlive(during);
        EXPECT_TRUE(left.empty()) << "the host left these running: " << test_support::describe(left)
                                  << " (while it ran it had started " << test_support::describe(during) << ")";
    }

    void documentChanges() { std::ofstream(work / "feed.json") << R"({"v": "after"})"; }

    const fs::path work = fs::current_path();
};

}  // namespace

// The server holds the query and never answers; the driver's cancel reaches
// it and does nothing, whether it leaves the cancel's connection open (the
// driver waits for its close) or closes it, and a second session's
// pg_cancel_backend answers true and changes nothing.
TEST_F(HeldRead, AServerThatHoldsTheQueryAndIgnoresTheCancelEndsAtTheBound) {
    const std::string query = "SELECT 1 AS a";
    for (const auto cancel : {PostgresStandIn::Cancel::LeftOpen, PostgresStandIn::Cancel::Closed}) {
        SCOPED_TRACE(cancel == PostgresStandIn::Cancel::LeftOpen ? "the cancel's connection is left open"
                                                                 : "the cancel's connection is closed");
        PostgresStandIn server({.query = PostgresStandIn::Query::Hold, .cancel = cancel, .password = "stand-in-pw"});
        ASSERT_GT(server.port(), 0);
        auto host = start("Test/Held", {sqlReader("Held", server.connection(), query)}, kBoundSeconds);
        ASSERT_TRUE(host->waitFor("before", 60)) << host->output;
        ASSERT_TRUE(server.waitForQueries(1, seconds(60))) << "the query never reached the server\n" << host->output;
        documentChanges();
        endsAtTheBound(*host, consoleLine("Held"), server.latestQuerySessionStart(), kBoundSeconds, {}, kBound);
        // The next read is held as well (not on a host whose worker is still
        // held by the first).
        until(
            *host, [&] { return server.queries() >= 2; }, Clock::now() + kInterval + kMargin);
        stopsAndLeavesNothing(*host);
    }
}

// The server sends a hundred rows of one 64 MiB value each, as fast as the
// client takes them. The read ends at a bound that names its size, the host's
// memory hardly grows (the stand-in stops sending, in the middle of a row,
// once it has grown by 256 MiB, so that a host that holds the rows does not
// take the machine's memory), and the read ends within the transfer bound,
// here long enough that the size is what ends it (a loaded machine may take
// half a minute to carry the first GiB of rows; a healthy read ends there).
TEST_F(HeldRead, RowsPastWhatAReadMayHoldEndTheReadAndLeaveTheHostSmall) {
    constexpr int kRowsBoundSeconds = 120;
    constexpr long kGrowthKb = 256L * 1024;
    const std::string query = "SELECT repeat('x', 67108864) AS a FROM generate_series(1, 100)";
    PostgresStandIn server({.query = PostgresStandIn::Query::HugeRows,
                            .cancel = PostgresStandIn::Cancel::Closed,
                            .password = "",
                            .rowBytes = std::size_t(64) << 20,
                            .rows = 100});
    ASSERT_GT(server.port(), 0);
    auto host = start("Test/Rows", {sqlReader("Rows", server.connection(), query)}, kRowsBoundSeconds);
    ASSERT_TRUE(host->waitFor("scene \"Test/Rows\" loaded", 60)) << host->output;
    const pid_t pid = host->pid();
    const long loaded = test_support::peakResidentKb(pid);
    ASSERT_GT(loaded, 0);
    long most = loaded;
    const auto watch = [&] {
        const long now = test_support::residentKb(pid);
        most = std::max(most, now);
        if (now - loaded > kGrowthKb) server.stopSending();
    };
    ASSERT_TRUE(shown(*host, "before", Clock::now() + seconds(60), watch)) << host->output;
    ASSERT_TRUE(until(
        *host, [&] { return server.queries() >= 1; }, Clock::now() + seconds(60), watch))
        << "the query never reached the server\n"
        << host->output;
    documentChanges();
    const std::string line = consoleLine("Rows");
    if (endsAtTheBound(*host, line, server.latestQuerySessionStart(), kRowsBoundSeconds, watch)) {
        const std::size_t at = host->output.find(line);
        const std::string said = host->output.substr(at, host->output.find('\n', at) - at);
        EXPECT_TRUE(std::regex_search(said, std::regex("[0-9]+ [MG]iB"))) << "the reason names no size:\n" << said;
        // Ended at the failed allocation, not once the driver had taken (and
        // dropped) the whole result.
        EXPECT_LT(server.bytesSent() >> 20, 3200u) << "the server sent the whole result before the read ended";
    }
    EXPECT_LT(most - loaded, kGrowthKb) << "the host grew from " << loaded << " kB to " << most
                                        << " kB; the server sent " << (server.bytesSent() >> 20) << " MiB";
    until(
        *host, [&] { return server.queries() >= 2; }, Clock::now() + kInterval + kMargin, watch);
    stopsAndLeavesNothing(*host);
}

// Rows that come slowly after the first hundred, each fetch of a hundred a
// statement of its own that the driver's cancel does not reach, for a role
// that may hold one connection: the second session that would cancel the
// fetch on the server cannot log in.
TEST_F(HeldRead, ASlowQueryWhoseCancelSessionCannotLogInEndsAtTheBound) {
    auto values = postgres_fixture::state();
    const std::string role = values["SINGLE_USER"];
    ASSERT_FALSE(role.empty()) << "the PostgreSQL fixture did not start";
    postgres_fixture::Session watcher;
    const std::string sessions = " FROM pg_catalog.pg_stat_activity WHERE usename = '" + role + "'";
    // Each ended within 5 s.
    const std::string endSessions = "SELECT count(pg_catalog.pg_terminate_backend(pid, 5000))" + sessions;
    // The server runs a query on until it next writes to its client.
    watcher.run(endSessions);
    const std::string query =
        "SELECT g::text AS a, CASE WHEN g > 100 THEN pg_sleep(1)::text END AS b FROM generate_series(1, 450) g";
    auto host = start("Test/Single",
                      {sqlReader("Single", postgres_fixture::connectionAs(role, values["SINGLE_PASSWORD"]), query)},
                      kBoundSeconds);
    ASSERT_TRUE(host->waitFor("before", 60)) << host->output;
    long long first = -1;
    ASSERT_TRUE(until(
        *host, [&] { return (first = watcher.number("SELECT pid" + sessions + " LIMIT 1")) > 0; },
        Clock::now() + seconds(60)))
        << "the reader never logged in\n"
        << host->output;
    const long long age =
        watcher.number("SELECT (extract(epoch FROM clock_timestamp() - backend_start) * 1000)::bigint" + sessions +
                       " AND pid = " + std::to_string(first));
    const auto login = Clock::now() - milliseconds(std::max(age, 0LL));
    documentChanges();
    if (endsAtTheBound(*host, consoleLine("Single"), login, kBoundSeconds, {}, kBound)) {
        // The ended read's session still holds the role's one connection:
        // ended here, the next read logs in, and is held in its turn.
        watcher.run("SELECT pg_catalog.pg_terminate_backend(" + std::to_string(first) + ", 5000)");
        until(
            *host, [&] { return watcher.number("SELECT pid" + sessions + " AND pid <> " + std::to_string(first)) > 0; },
            Clock::now() + kInterval + kMargin);
    }
    stopsAndLeavesNothing(*host);
    watcher.run(endSessions);
}
