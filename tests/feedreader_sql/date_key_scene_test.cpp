// A date or time column as the KEY, in scenes run by kestra-host: a SQLite
// DATETIME column, a PostgreSQL timestamp (the server of the test fixture)
// and a workbook's date and time cells. In every shape the key is the
// column's text: a Data Field Array writes it as the value, a FeedTable names
// the row by it (the table of common cases checks that shape). A workbook
// cell that holds a time alone reads as that time.
#include <xlsxwriter.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PostgresFixture.h"
#include "ReaderScene.h"
#include "ReaderSceneRun.h"
#include "SqliteFile.h"

namespace fs = std::filesystem;

namespace {

// A SQLite file holding the table meta with a DATETIME column.
void writeDatabase(const fs::path& path) {
    fs::remove(path);
    sqlite_file::run(path,
                     "CREATE TABLE meta (name TEXT, updated DATETIME);"
                     "INSERT INTO meta VALUES ('feed', '2026-12-14 14:00:00');");
}

// A workbook whose sheet times holds a start time alone (10:00, the serial
// 0.41667 formatted as a time) and a day with its time.
void writeWorkbook(const fs::path& path) {
    lxw_workbook* book = workbook_new(path.c_str());
    ASSERT_NE(book, nullptr);
    lxw_format* time = workbook_add_format(book);
    format_set_num_format(time, "hh:mm:ss");
    lxw_format* stamp = workbook_add_format(book);
    format_set_num_format(stamp, "yyyy-mm-dd hh:mm");
    lxw_worksheet* sheet = workbook_add_worksheet(book, "times");
    worksheet_write_string(sheet, 0, 0, "Start", nullptr);
    worksheet_write_string(sheet, 0, 1, "Updated", nullptr);
    worksheet_write_number(sheet, 1, 0, 10.0 / 24, time);
    lxw_datetime updated = {2026, 12, 14, 14, 0, 0};
    worksheet_write_datetime(sheet, 1, 1, &updated, stamp);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

// A reader NAME with `params` writing into the field NAMEKey, whose answer
// its child Console shows, and a container NAMEShown whose text shows the
// field's first element.
std::vector<std::string> readerShowingKey(const std::string& name, const std::string& params) {
    return {R"({ "name": ")" + name + R"(", "functions": [ { "plugin": "FeedReader", "params": { )" + params +
                R"(, "table": ")" + name + R"(Key", "show_data": true, "varsPrefix": ")" + name +
                R"(_", "logLevel": 0, "autoLoad": true, "autoLoadInterval": 100.0 } } ],
      "children": [ { "name": "Console", "geometry": { "type": "TEXT", "params": { "text": "" } },
        "functions": [ { "plugin": "FeedText", "params": { "FieldName": ")" +
                name + R"(_READER_CONSOLE" } } ] } ] })",
            R"({ "name": ")" + name + R"(Shown", "geometry": { "type": "TEXT", "params": { "text": "" } },
      "functions": [ { "plugin": "FeedText", "params": { "FieldName": ")" +
                name + R"(Key" } } ] })"};
}

std::string excelParams(const std::string& key, int mode) {
    return R"("queryMode": 0, "filename": "times.xlsx", "sheet": "times", "key": ")" + key + R"(", "mode": )" +
           std::to_string(mode);
}

std::string sqlParams(const std::string& connStr, const std::string& query, const std::string& key, int mode) {
    return reader_scene::sqlParams(connStr, query) + R"(, "key": ")" + key + R"(", "mode": )" + std::to_string(mode);
}

// The console line of reader NAME showing `answer` (its quotes escaped).
std::string console(const std::string& name, const std::string& answer) {
    std::string escaped;
    for (char c : answer) escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
    return name + "/Console: geometry TEXT.text: \"\" -> \"" + escaped + "\"";
}

std::string shown(const std::string& name, const std::string& value) {
    return name + "Shown: geometry TEXT.text: \"\" -> \"" + value + "\"";
}

// Runs the scene of `containers` in the test's folder until `lines` are shown.
void expectShown(const std::string& sceneName, const std::vector<std::vector<std::string>>& containers,
                 const std::vector<std::string>& lines) {
    std::vector<std::string> all;
    for (const auto& c : containers) all.insert(all.end(), c.begin(), c.end());
    const std::string file = sceneName + ".json";
    std::ofstream(fs::current_path() / file) << reader_scene::sceneText("Test/" + sceneName, all);
    const std::string output = reader_scene::runUntilShown(fs::current_path().string(), file, lines);
    for (const std::string& line : lines) EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
}

}  // namespace

TEST(ReaderDateKeyScene, ASqliteDatetimeKeyIsItsTextInEveryShape) {
    writeDatabase(fs::current_path() / "meta.db");
    const std::string connStr = "Driver=SQLite3;Database=" + (fs::current_path() / "meta.db").string();
    expectShown("SqliteKey", {readerShowingKey("Values", sqlParams(connStr, "SELECT updated FROM meta", "updated", 3))},
                {console("Values", R"(ValuesKey[0-0]=""2026-12-14 14:00:00"";Values_READER_NUM_RECORDS=1;)"),
                 shown("Values", "2026-12-14 14:00:00")});
}

TEST(ReaderDateKeyScene, APostgresTimestampKeyIsItsText) {
    ASSERT_FALSE(postgres_fixture::state()["PORT"].empty()) << "the PostgreSQL fixture did not start";
    expectShown("PostgresKey",
                {readerShowingKey("Stamp", sqlParams(postgres_fixture::connection(),
                                                     "SELECT \"At\" FROM days ORDER BY \"Name\"", "At", 3))},
                {console("Stamp", R"(StampKey[0-0]=""2024-01-02 10:00:00"";Stamp_READER_NUM_RECORDS=1;)"),
                 shown("Stamp", "2024-01-02 10:00:00")});
}

TEST(ReaderDateKeyScene, AWorkbookTimeCellReadsAsItsTime) {
    writeWorkbook(fs::current_path() / "times.xlsx");
    expectShown(
        "WorkbookKey",
        {readerShowingKey("Start", excelParams("Start", 3)), readerShowingKey("Updated", excelParams("Updated", 3))},
        {console("Start", R"(StartKey[0-0]=""10:00:00"";Start_READER_NUM_RECORDS=1;)"), shown("Start", "10:00:00"),
         console("Updated", R"(UpdatedKey[0-0]=""2026-12-14 14:00:00"";Updated_READER_NUM_RECORDS=1;)"),
         shown("Updated", "2026-12-14 14:00:00")});
}
