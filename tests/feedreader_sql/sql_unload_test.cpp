// The FeedReader module in the stand-in host while its worker waits for a
// never-ending SQLite query inside the ODBC driver: the unload returns, and
// the worker, which ends with the module's statics (when the library really
// leaves memory, else at the program's exit), cancels the statement, so the
// program ends; a hang there meets the test's time-out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "fontis/IDataHandlerImpl.h"
#include "kestra/stand_in.h"

using kestra::host::Id;
using kestra::host::StandIn;
namespace fs = std::filesystem;

namespace {

std::string logs() {
    std::string all;
    for (const auto& e : fs::directory_iterator(fs::current_path()))
        if (e.path().extension() == ".log") {
            std::ifstream in(e.path());
            all.append(std::istreambuf_iterator<char>(in), {});
        }
    return all;
}

// The processor time, in clock ticks, that this program's reader helpers
// have used so far.
long long helperTicks() {
    long long ticks = 0;
    std::error_code ignored;
    for (const auto& e : fs::directory_iterator("/proc", ignored)) {
        std::ifstream in(e.path() / "stat");
        std::string stat;
        if (!std::getline(in, stat)) continue;
        const std::size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close + 2 > stat.size() ||
            stat.compare(open + 1, 14, "FeedReaderHelp") != 0)
            continue;
        std::istringstream fields(stat.substr(close + 2));
        std::string state;
        long long parent = 0, skipped = 0, user = 0, system = 0;
        fields >> state >> parent;
        if (parent != ::getpid()) continue;
        // Group, session, terminal, its group, flags and four fault counts.
        for (int f = 0; f < 9; ++f) fields >> skipped;
        if (fields >> user >> system) ticks += user + system;
    }
    return ticks;
}

}  // namespace

TEST(FeedReaderSqlUnload, TheProgramEndsWhileAnEndlessQueryRuns) {
    for (const auto& e : fs::directory_iterator(fs::current_path()))
        if (e.path().extension() == ".log") fs::remove(e.path());
    StandIn& h = StandIn::get();
    std::string error;
    ASSERT_TRUE(h.load_plugin(std::string(FONTIS_PLUGIN_DIR) + "/FeedReader.so", &error)) << error;
    Id scene = h.create_scene("Show/SqlUnload");
    Id c = h.add_container(scene, "C");
    Id f = h.add_function(c, "FeedReader");
    ASSERT_TRUE(h.set_param(f, "queryMode", "1"));
    ASSERT_TRUE(h.set_param(f, "connStr", "Driver=SQLite3;Database=:memory:"));
    ASSERT_TRUE(h.set_param(f, "query",
                            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT count(*) FROM c"));
    ASSERT_TRUE(h.set_param(f, "table", "T"));
    ASSERT_TRUE(h.set_param(f, "logLevel", "4"));
    h.run_frames(1);
    ASSERT_TRUE(h.press_button(f, "load"));
    // The read has begun once the SQL source logged the connection (a
    // generous bound; the test's time-out catches a hang), and the query runs
    // in the driver once the helper has spent a third of a second of
    // processor time after that: connecting to a database in memory takes
    // far less.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (logs().find("SQL: Driver=SQLite3") == std::string::npos && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_NE(logs().find("SQL: Driver=SQLite3"), std::string::npos);
    const long long connected = helperTicks(), running = connected + ::sysconf(_SC_CLK_TCK) / 3;
    while (helperTicks() < running && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(helperTicks(), running) << "the query did not run in the helper";
    // The instance goes first, then the module and with it the worker.
    EXPECT_TRUE(h.unload_plugin("FeedReader"));
    EXPECT_EQ(h.plugin("FeedReader"), nullptr);
    h.unload_scene(scene);
}
