// The rules a reader's SQLite query runs under, in a scene run by kestra-host:
// only reading and the listed functions (a function that hands out a pointer
// into the process or makes a blob of any length is refused by name, a
// table-valued function or a PRAGMA as what it is), a value and the query's
// memory bounded, and a query that never ends, or one function call that
// would run for hours, stopped at the transfer bound (shortened for the test
// through the host's environment), after which the other readers of the
// scene, held up meanwhile by the one worker, answer again. SQLite's
// temporary data (a large DISTINCT, ORDER BY or GROUP BY, over a database or
// a workbook) stays in the query's memory, under its bound, and not in files
// of the temporary folder.
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "HelperProcesses.h"
#include "ReaderScene.h"
#include "ReaderSceneRun.h"
#include "test_support/host_process.h"

namespace fs = std::filesystem;

namespace {

// The most room the reader's helper processes of `host` held at once in
// files of `folder`. SQLite removes a temporary file from its folder as soon
// as it has made it, so only the helper's open descriptors show it.
class FolderUse {
public:
    FolderUse(pid_t host, const fs::path& folder)
        : m_thread([this, host, prefix = folder.string() + "/"] {
              while (!m_done) {
                  std::uintmax_t bytes = 0;
                  for (pid_t helper : reader_scene::helperProcesses(host)) bytes += held(helper, prefix);
                  m_peak = std::max<std::uintmax_t>(m_peak, bytes);
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          }) {}
    ~FolderUse() {
        m_done = true;
        m_thread.join();
    }
    std::uintmax_t peak() const { return m_peak; }

private:
    static std::uintmax_t held(pid_t pid, const std::string& prefix) {
        std::uintmax_t bytes = 0;
        std::error_code error;
        for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
            char target[4096];
            const ssize_t n = ::readlink(fd.path().c_str(), target, sizeof target - 1);
            struct stat file {};
            if (n > 0 && std::string(target, static_cast<std::size_t>(n)).rfind(prefix, 0) == 0 &&
                ::stat(fd.path().c_str(), &file) == 0)
                bytes += static_cast<std::uintmax_t>(file.st_blocks) * 512;
        }
        return bytes;
    }

    std::atomic<bool> m_done{false};
    std::atomic<std::uintmax_t> m_peak{0};
    std::thread m_thread;
};

std::string reader(const std::string& name, const std::string& query) {
    return reader_scene::readerContainer(
        name, reader_scene::sqlParams("Driver=SQLite3;Database=:memory:", query) + R"(, "mode": 4, "logLevel": 0)");
}

std::string consoleLine(const std::string& name) {
    return name + "/Console: geometry TEXT.text: \"\" -> \"" + name + "_READER_NUM_RECORDS=0;";
}

std::string failure(const std::string& name, const std::string& query, const std::string& reason) {
    return consoleLine(name) + "Failed to open recordset with query " + query + "\\n" + reason;
}

}  // namespace

TEST(ReaderQueryRules, OnlyReadingRunsAndValuesAndMemoryAreBounded) {
    const fs::path work = fs::current_path();
    // A recursive query's rows wait in its memory too, so the value is made at once.
    const std::string doubling = "SELECT length(v || v) AS n FROM (SELECT printf('%.*c', 40000000, 'x') AS v)";
    std::string wide = "SELECT ";
    for (char c : std::string("abcde"))
        wide += std::string(c == 'a' ? "" : ", ") + "printf('%.*c', 60000000, '" + c + "') AS " + c;
    const std::string reads =
        "SELECT upper('a') || printf('%d', 5) AS x, count(*) OVER () AS n, "
        "json_extract('{\"k\":7}', '$.k') AS j";
    const std::string tableValued =
        "The query holds a table-valued function (such as json_each or pragma_table_info), which a reader's query "
        "may not.";
    const struct {
        const char* name;
        std::string query, reason;
    } cases[] = {
        {"JsonEach", "SELECT value AS v FROM json_each('[1,2]')", tableValued},
        {"PragmaList", "SELECT file AS f FROM pragma_database_list", tableValued},
        {"PragmaInfo", "SELECT count(*) AS n FROM pragma_table_info('t') WHERE randomblob(1) IS NOT NULL", tableValued},
        {"Pragma", "PRAGMA database_list", "The query holds a PRAGMA, which a reader's query may not."},
        {"Tokenizer", "SELECT hex(fts3_tokenizer('simple')) AS x",
         "The query calls fts3_tokenizer, which a reader's query may not: it may call only the functions the "
         "FeedReader README lists."},
        {"Blob", "SELECT length(randomblob(900000000)) AS x", "The query calls randomblob, which a reader's query"},
        {"Nested", "SELECT (SELECT 1 WHERE sqlite_version() IS NULL) AS x", "The query calls sqlite_version, which"},
        {"Value", doubling, "A value of the query would be larger than 64 MiB, the most a value may hold."},
        {"Memory", wide, "The query would use more than 256 MiB of memory, the most a query may use."},
    };
    std::ofstream(work / "empty.db").flush();  // an empty file is an empty SQLite database
    std::vector<std::string> readers, shown;
    for (const auto& c : cases) {
        readers.push_back(reader(c.name, c.query));
        shown.push_back(failure(c.name, c.query, c.reason));
    }
    readers.push_back(reader("Reads", reads));
    shown.push_back("Reads/Console: geometry TEXT.text: \"\" -> \"A5|1|7\"");
    std::ofstream(work / "rules.json") << reader_scene::sceneText("Test/QueryRules", readers);
    const std::string output = reader_scene::runUntilShown(work.string(), "rules.json", shown);
    for (const std::string& line : shown) EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
}

// One worker serves every reader: a query that never ends, or one call of a
// function that would run for hours (SQLite stops a query only between its
// steps), would hold them all. Each ends at the transfer bound, 2 s here (the
// host's environment sets it; the scene cannot), and a JSON reader that asks
// every second answers again afterwards. instr and replace search in time
// that grows with their texts' lengths alone, so such a call answers.
TEST(ReaderQueryRules, AQueryEndsAtTheTransferBoundAndTheOthersGoOn) {
    const fs::path work = fs::current_path();
    std::ofstream(work / "feed.json") << R"({"v": "before"})";
    const std::string endless =
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT count(*) AS n FROM c";
    const std::string like = "SELECT printf('%.*c', 30000000, 'a') LIKE '%' || printf('%.*c', 40000, 'a') || 'b' AS a";
    const std::string glob = "SELECT printf('%.*c', 30000000, 'a') GLOB '*' || printf('%.*c', 40000, 'a') || 'b' AS a";
    const std::string trim =
        "SELECT length(trim(printf('%.*c', 3000000, 'a'), printf('%.*c', 3000000, 'b') || 'a')) AS a";
    const std::string instr =
        "SELECT instr(printf('%.*c', 3200000, 'a'), printf('%.*c', 1600000, 'a') || 'b') || '/' || "
        "length(replace(printf('%.*c', 3200000, 'a'), printf('%.*c', 1600000, 'a') || 'b', 'x')) AS a";
    const std::string json = R"({ "name": "Json", "functions": [ { "plugin": "FeedReader", "params": {
        "queryMode": 3, "filename": "feed.json", "xpath": "v", "mode": 3, "table": "T", "show_data": true,
        "varsPrefix": "Json_", "autoLoad": true, "autoLoadInterval": 1.0 } } ],
      "children": [ { "name": "Console", "geometry": { "type": "TEXT", "params": { "text": "" } },
        "functions": [ { "plugin": "FeedText", "params": { "FieldName": "Json_READER_CONSOLE" } } ] } ] })";
    std::ofstream(work / "endless.json") << reader_scene::sceneText(
        "Test/Endless", {json, reader("Endless", endless), reader("Like", like), reader("Glob", glob),
                         reader("Trim", trim), reader("Instr", instr)});
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "endless.json", "--fps", "25", "--changes-only", "--plugins", FONTIS_PLUGIN_DIR},
        work.string(), {"FEEDREADER_TRANSFER_BOUND=2"});
    ASSERT_TRUE(host.waitFor("before", 60)) << host.output;
    const std::string bound = "The query ran longer than the transfer bound of 2 s and was stopped.";
    const std::pair<const char*, std::string> stopped[] = {
        {"Endless", endless}, {"Like", like}, {"Glob", glob}, {"Trim", trim}};
    for (const auto& [name, query] : stopped)
        ASSERT_TRUE(host.waitFor(failure(name, query, bound), 120)) << name << "\n" << host.output;
    // instr and replace run in linear time, so they answer within the bound
    // (on a loaded machine perhaps only on a later read).
    ASSERT_TRUE(host.waitFor("-> \"0/3200000\"", 120)) << host.output;
    std::ofstream(work / "feed.json") << R"({"v": "after"})";
    EXPECT_TRUE(host.waitFor("after", 60)) << host.output;
}

// SQLite keeps the temporary data of a large DISTINCT, ORDER BY or GROUP BY
// in files of the temporary folder unless told otherwise, where no bound
// counts it: such a query over rows without end wrote gigabytes there within
// the transfer bound. The reader's connection keeps it in memory, so each
// query ends at the query's memory bound, over a database in memory and in
// a file and over a workbook, and writes next to nothing into the temporary folder (TMPDIR and
// SQLITE_TMPDIR name a folder of the test's own).
TEST(ReaderQueryRules, TemporaryDataStaysInTheQuerysMemory) {
    const fs::path work = fs::current_path() / "temporary";
    const fs::path tmp = work / "tmp";
    fs::remove_all(work);
    fs::create_directories(tmp);
    lxw_workbook* book = workbook_new((work / "list.xlsx").c_str());
    ASSERT_NE(book, nullptr);
    worksheet_write_string(workbook_add_worksheet(book, "List"), 0, 0, "Name", nullptr);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    const std::string rows = "WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM r) ";
    const std::string wide = "printf('%.*c', 1000, 'w')";
    const struct {
        const char* name;
        std::string connection, query;
    } cases[] = {
        {"Distinct", "Driver=SQLite3;Database=:memory:", rows + "SELECT DISTINCT x, " + wide + " AS w FROM r"},
        {"Order", "Driver=SQLite3;Database=:memory:", rows + "SELECT x, " + wide + " AS w FROM r ORDER BY -x"},
        {"Group", "Driver=SQLite3;Database=:memory:", rows + "SELECT " + wide + " || x AS w FROM r GROUP BY w"},
        // A database file's temporary data goes to files unless told otherwise.
        {"File", "Driver=SQLite3;Database=" + (work / "empty.db").string(),
         rows + "SELECT DISTINCT x, " + wide + " AS w FROM r"},
        // Joined with a sheet, r is kept whole first: its rows carry the wide
        // value, so the bound is reached in as little time as the others.
        {"Workbook", "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=list.xlsx;",
         "WITH RECURSIVE r(x, w) AS (SELECT 1, " + wide +
             " UNION ALL SELECT x+1, w FROM r) SELECT DISTINCT x, w FROM r, [List$]"},
    };
    std::ofstream(work / "empty.db").flush();  // an empty file is an empty SQLite database
    std::vector<std::string> readers, shown;
    for (const auto& c : cases) {
        readers.push_back(reader_scene::readerContainer(
            c.name, reader_scene::sqlParams(c.connection, c.query) + R"(, "mode": 4, "logLevel": 0)"));
        shown.push_back(
            failure(c.name, c.query, "The query would use more than 256 MiB of memory, the most a query may use."));
    }
    std::ofstream(work / "temporary.json") << reader_scene::sceneText("Test/Temporary", readers);
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "temporary.json", "--fps", "25", "--changes-only", "--plugins", FONTIS_PLUGIN_DIR},
        work.string(), {"TMPDIR=" + tmp.string(), "SQLITE_TMPDIR=" + tmp.string()});
    FolderUse use(host.pid(), tmp);
    for (const std::string& line : shown) EXPECT_TRUE(host.waitFor(line, 120)) << line << "\n" << host.output;
    EXPECT_LT(use.peak(), std::uintmax_t{1} << 20);
}
