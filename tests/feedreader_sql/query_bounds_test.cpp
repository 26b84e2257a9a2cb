// The rules a reader's SQLite query runs under, in a scene run by kestra-host:
// only reading and the listed functions (a function that hands out a pointer
// into the process or makes a blob of any length is refused by name, a
// table-valued function or a PRAGMA as what it is), a value and the query's
// memory bounded, and a query that never ends, or one function call that
// would run for hours, stopped at the transfer bound (shortened for the test
// through the host's environment), after which the other readers of the
// scene, held up meanwhile by the one worker, answer again.
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "ReaderScene.h"
#include "ReaderSceneRun.h"
#include "test_support/host_process.h"

namespace fs = std::filesystem;

namespace {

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
    const std::string doubling =
        "WITH RECURSIVE s(v) AS (SELECT 'x' UNION ALL SELECT v || v FROM s) SELECT length(v) AS n FROM s";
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
