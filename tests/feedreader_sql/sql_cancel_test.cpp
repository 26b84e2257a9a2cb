// Stopping a query that runs inside the ODBC driver: a never-ending SQLite
// query is cancelled through the statement canceller, whether the stop comes
// while the driver runs it or before it starts, and the reader's worker stops
// (and reports the stop in its log) while such a query runs. The worker's
// watchdog ends each read at its own deadline, and the next read runs in
// full; the transfer bound is 30 s unless the process's environment sets
// another.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "SqlTestSupport.h"
#include "plugin/ReaderWorker.h"

using namespace sql_test;
namespace fs = std::filesystem;

namespace {

const char* const kMemory = "Driver=SQLite3;Database=:memory:";
const char* const kEndless = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT count(*) FROM c";

// Waits for `done` up to a generous bound; the test's time-out catches a hang.
template <typename F>
bool waitUntil(F done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::string fileText(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(SqlCancel, AStopEndsAnEndlessQuery) {
    for (const bool whileRunning : {true, false}) {
        SCOPED_TRACE(whileRunning ? "while the driver runs it" : "before it starts");
        bool running = false;
        const Answer a = runStopped(options(kMemory, kEndless, 4), whileRunning, running);
        EXPECT_EQ(running, whileRunning);
        EXPECT_FALSE(a.ok);
        EXPECT_EQ(a.text, "");
        EXPECT_EQ(a.error, "The read was stopped.\n");
    }
}

TEST(SqlCancel, TheWorkerStopsWhileAQueryRuns) {
    const fs::path logs = fs::current_path() / "cancel-logs";
    fs::remove_all(logs);
    fs::create_directories(logs);
    struct Client : feedreader::FeedReaderClient {
        int answers = 0;
        void receiveAnswer(bool, const std::string&, const std::string&) override { ++answers; }
    };
    auto client = std::make_shared<Client>();
    {
        feedreader::WorkerConfig config;
        config.logFolder = logs.string();
        config.pollMs = 1;
        feedreader::FeedReaderThread worker(config);
        feedreader::CommandInputs in;
        in.queryMode = 1;
        in.connStr = kMemory;
        in.query = kEndless;
        in.table = "T";
        in.logLevel = feedreader::kDebug;
        ASSERT_TRUE(worker.pushCommand(client, feedreader::buildCommandText(in)));
        const bool started = waitUntil([&] {
            for (const auto& entry : fs::directory_iterator(logs))
                if (fileText(entry.path()).find("Command: ") != std::string::npos) return true;
            return false;
        });
        EXPECT_TRUE(started);
        EXPECT_FALSE(worker.deliverAnswer());
    }  // the worker stops here, with the query inside the driver
    EXPECT_EQ(client->answers, 0);
    ASSERT_EQ(std::distance(fs::directory_iterator(logs), {}), 1);
    const std::string log = fileText(fs::directory_iterator(logs)->path());
    EXPECT_NE(log.find("Error: The read was stopped.\n"), std::string::npos) << log;
}

// The deadline is each read's own: the endless query ends with the bound's
// reason, and the read after it, on the same worker, runs in full.
TEST(SqlCancel, EachReadHasADeadlineOfItsOwn) {
    feedreader::WorkerConfig config;
    config.logFolder = (fs::current_path() / "deadline-logs").string();
    fs::create_directories(config.logFolder);
    config.limits.totalTimeoutMs = 1000;
    feedreader::FeedReaderThread worker(config);
    const auto command = [](const std::string& query) {
        feedreader::CommandInputs in;
        in.queryMode = 1;
        in.connStr = kMemory;
        in.query = query;
        in.table = "T";
        in.mode = 4;
        return feedreader::buildCommandText(in);
    };
    for (int read = 0; read < 2; ++read) {
        std::string answer, error;
        EXPECT_FALSE(worker.execute(command(kEndless), answer, error));
        EXPECT_EQ(error.rfind("Failed to open recordset with query " + std::string(kEndless) +
                                  "\nThe query ran longer than the transfer bound of 1 s and was stopped.\nError\n",
                              0),
                  0u)
            << error;
        answer.clear();
        error.clear();
        EXPECT_TRUE(worker.execute(command("SELECT 'after' AS a"), answer, error)) << error;
        EXPECT_EQ(answer, "after");
    }
}

// The transfer bound is 30 s; the process's environment may set another in
// whole seconds (tests shorten it), and only a whole number from 1 to 600.
TEST(TransferBound, ThirtySecondsUnlessTheEnvironmentSetsAnother) {
    EXPECT_EQ(feedreader::TransferLimits{}.totalTimeoutMs, 30000);
    const struct {
        const char* setting;
        long boundMs, connectMs;
    } cases[] = {
        {nullptr, 30000, 10000}, {"2", 2000, 2000},     {"600", 600000, 10000}, {"12", 12000, 10000},
        {"0", 30000, 10000},     {"601", 30000, 10000}, {"-3", 30000, 10000},   {"2s", 30000, 10000},
        {"", 30000, 10000},      {" 2", 30000, 10000},  {"1.5", 30000, 10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(not set)");
        const feedreader::TransferLimits limits = feedreader::workerLimits(c.setting);
        EXPECT_EQ(limits.totalTimeoutMs, c.boundMs);
        EXPECT_EQ(limits.connectTimeoutMs, c.connectMs);
    }
    // A worker takes its bound from the environment.
    ::unsetenv(feedreader::kTransferBoundVariable);
    EXPECT_EQ(feedreader::WorkerConfig{}.limits.totalTimeoutMs, 30000);
    ::setenv(feedreader::kTransferBoundVariable, "3", 1);
    EXPECT_EQ(feedreader::WorkerConfig{}.limits.totalTimeoutMs, 3000);
    ::unsetenv(feedreader::kTransferBoundVariable);
}
