// Stopping a query that runs inside the ODBC driver: a never-ending SQLite
// query is cancelled through the statement canceller, whether the stop comes
// while the driver runs it or before it starts, and the reader's worker stops
// (and reports the stop in its log) while such a query runs.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "ReaderWorker.h"
#include "SqlTestSupport.h"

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
