// Connection-string items that make an ODBC driver write files (a trace of
// every statement, a debug log holding the password, a TLS key log), set in
// a scene run by kestra-host against a SQLite database and the PostgreSQL
// server of the test fixture: each is refused with a message on the reader's
// console field and no file appears; a plain PostgreSQL read still works and
// leaves no log of its conversation or password behind.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "PostgresFixture.h"
#include "ReaderScene.h"
#include "ReaderSceneRun.h"

namespace fs = std::filesystem;

namespace {

std::string reader(const std::string& name, const std::string& connStr, const std::string& query) {
    return reader_scene::readerContainer(name,
                                         reader_scene::sqlParams(connStr, query) + R"(, "mode": 4, "logLevel": 0)");
}

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The log files the PostgreSQL driver names after the process: "mylog_" (its
// debug log) and "psqlodbc_" (its communication log), the program's name and
// the user's, then the process id, in the temp folder.
std::vector<fs::path> driverLogsOf(pid_t pid) {
    std::vector<fs::path> logs;
    const std::string end = std::to_string(pid) + ".log";
    for (const auto& entry : fs::directory_iterator("/tmp")) {
        const std::string name = entry.path().filename().string();
        const bool named = name.rfind("mylog_", 0) == 0 || name.rfind("psqlodbc_", 0) == 0;
        if (named && name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0)
            logs.push_back(entry.path());
    }
    return logs;
}

}  // namespace

TEST(ReaderDriverFiles, ItemsThatMakeADriverWriteFilesAreRefused) {
    auto state = postgres_fixture::state();
    ASSERT_FALSE(state["PORT"].empty()) << "the PostgreSQL fixture did not start";
    const std::string password = state["PASSWORD"];
    const std::string postgres = "Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=" + state["PORT"] +
                                 ";Database=" + state["DATABASE"] + ";Uid=" + state["USER"] + ";Pwd=" + password;
    const fs::path work = fs::current_path();
    const fs::path trace = work / "trace.log", braced = work / "braced.log", keys = work / "keys.log";
    for (const fs::path& p : {trace, braced, keys}) fs::remove(p);

    const std::string query = "SELECT 'fetched' AS x";
    const std::string scene = reader_scene::sceneText(
        "Test/DriverFiles",
        {reader("Trace", "Driver=SQLite3;Database=:memory:;Tracefile=" + trace.string(), query),
         reader("Braced", "Driver=SQLite3;Database={:memory:;Tracefile=" + braced.string() + "}", query),
         reader("Debug", postgres + ";Debug=1;CommLog=1", query),
         reader("Keys", postgres + ";pqopt={sslmode=prefer sslkeylogfile=" + keys.string() + "}", query),
         reader("Plain", postgres, query)});
    std::ofstream(work / "driver_files.json") << scene;
    pid_t pid = -1;
    const std::string output = reader_scene::runUntilShown(
        work.string(), "driver_files.json",
        {"Trace_READER_NUM_RECORDS=0;", "Braced_READER_NUM_RECORDS=0;", "Debug_READER_NUM_RECORDS=0;",
         "Keys_READER_NUM_RECORDS=0;", "Plain/Console: geometry TEXT.text: \"\" -> \""},
        {}, &pid);

    const std::string refused = "is refused: a reader's connection string for the driver ";
    const std::string shown = "_READER_NUM_RECORDS=0;Failed to open the connection string ";
    for (const std::string& line : std::vector<std::string>{
             "Trace/Console: geometry TEXT.text: \"\" -> \"Trace" + shown +
                 "Driver=SQLite3;Database=:memory:;Tracefile=" + trace.string() +
                 "\\nError\\nThe connection string item Tracefile " + refused + "\\\"SQLite3\\\" holds only ",
             "Braced/Console: geometry TEXT.text: \"\" -> \"Braced" + shown + "Driver=SQLite3;Database={:memory:;" +
                 "Tracefile=" + braced.string() + "}\\nError\\nThe connection string item Tracefile " + refused,
             "Debug" + shown + "Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=" + state["PORT"] +
                 ";Database=" + state["DATABASE"] + ";Uid=" + state["USER"] +
                 ";Pwd=***;Debug=1;CommLog=1\\nError\\nThe connection string item Debug " + refused +
                 "\\\"PostgreSQL Unicode\\\" holds only ",
             // A client library that knows no such option cannot read the
             // text; one that does gives it, and it is no listed option.
             "Keys" + shown + "Driver=PostgreSQL Unicode;",
             "keys.log}\\nError\\nThe ",
             "Plain/Console: geometry TEXT.text: \"\" -> \"fetched\"",
         })
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
    EXPECT_EQ(output.find(password), std::string::npos) << output;
    for (const fs::path& p : {trace, braced, keys}) EXPECT_FALSE(fs::exists(p)) << p;
    // The driver set-up of the machine may keep a communication log on for
    // every connection; the reader turns both logs off for its own, so none
    // holds the password or the conversation (at most the closing of a
    // connection is noted).
    ASSERT_GT(pid, 0);
    for (const fs::path& log : driverLogsOf(pid)) {
        const std::string text = fileText(log);
        EXPECT_EQ(log.filename().string().rfind("mylog_", 0), std::string::npos) << log << "\n" << text;
        EXPECT_EQ(text.find(password), std::string::npos) << log << "\n" << text;
        EXPECT_EQ(text.find("fetched"), std::string::npos) << log << "\n" << text;
        fs::remove(log);
    }
}
