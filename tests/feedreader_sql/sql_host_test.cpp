// The real FeedReader module in the stand-in host reading a SQLite file and
// an Excel sheet: the records reach the pool and the console; an Excel sheet
// name that holds ']' is refused without a request, as a failed read.
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ReaderHost.h"
#include "SqlTestSupport.h"
#include "fontis/DataField.h"

using kestra::host::Id;
using kestra::host::kNone;

namespace {

// Each test gets a fresh SQLite file host.db holding the tables from sqliteTables, a scene
// "Show/Sql", and pool fields that the readers below write and the tests then read back.
class SqlReaderHost : public reader_test::ReaderHostTest {
protected:
    void SetUp() override {
        ReaderHostTest::SetUp();
        // The old file is removed first, so the tables are made in a new database and not on top
        // of one left by an earlier run.
        database = (std::filesystem::current_path() / "host.db").string();
        std::filesystem::remove(database);
        sql_test::runStatements("Driver=SQLite3;Database=" + database, sql_test::sqliteTables());
        scene = h->create_scene("Show/Sql");
        Fontis* p = pool(scene);
        ASSERT_NE(p, nullptr);
        // The table T and the R_-prefixed counter and console fields exist before any read, since
        // the readers use varsPrefix "R_".
        for (const char* path : {"string:T", "string:R_READER_NUM_RECORDS", "string:R_READER_CONSOLE"})
            p->getField(path, 0, 1);
        // T is given two entries, one for each data row the Excel test writes: T[0] and T[1].
        p->getField("T", 0, 0)->setSize(2);
    }

    Id scene = kNone;
    std::string database;
};

}  // namespace

TEST_F(SqlReaderHost, LoadReadsTheTableIntoThePool) {
    Fontis* p = pool(scene);
    // Mode 2 writes a single record into node S without an index, so S needs its Name and Score
    // fields.
    for (const char* path : {"node:S/string:Name", "node:S/string:Score"}) p->getField(path, 0, 1);
    Id f = addReader(scene, {{"queryMode", "1"},
                             {"connStr", "Driver=SQLite3;Database=" + database},
                             {"query", "SELECT * FROM scores WHERE \"Name\" = 'B'"},
                             {"table", "S"},
                             {"mode", "2"},
                             {"show_data", "1"},
                             {"varsPrefix", "R_"}});
    h->run_frames(1);
    ASSERT_TRUE(h->press_button(f, "load"));
    // The read runs on the reader's worker, and its answer reaches the pool only on a later frame,
    // so the test steps frames until it does. On failure, the console text shows why.
    ASSERT_TRUE(framesUntil([&] { return value(scene, "S/Name") == "B"; })) << value(scene, "R_READER_CONSOLE");
    EXPECT_EQ(value(scene, "S/Score"), "5");
    EXPECT_EQ(value(scene, "R_READER_CONSOLE"), R"(S={Name=""B"";Score=""5"";};)");
}

// Row 0 is the header that names the columns, and rows 1 and 2 become T[0] and T[1]. That gives
// R_READER_NUM_RECORDS = 2.
TEST_F(SqlReaderHost, ExcelModeReadsTheSheet) {
    const std::string book = (std::filesystem::current_path() / "host.xlsx").string();
    lxw_workbook* w = workbook_new(book.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(w, "Sheet1");
    worksheet_write_string(sheet, 0, 0, "Name", nullptr);
    worksheet_write_string(sheet, 0, 1, "Score", nullptr);
    worksheet_write_string(sheet, 1, 0, "A", nullptr);
    worksheet_write_number(sheet, 1, 1, 3, nullptr);
    worksheet_write_string(sheet, 2, 0, "B", nullptr);
    worksheet_write_number(sheet, 2, 1, 5, nullptr);
    ASSERT_EQ(workbook_close(w), LXW_NO_ERROR);

    Id f = addReader(scene, {{"queryMode", "0"},
                             {"filename", book},
                             {"sheet", "Sheet1"},
                             {"table", "T"},
                             {"mode", "1"},
                             {"show_data", "1"},
                             {"varsPrefix", "R_"}});
    h->run_frames(1);
    ASSERT_TRUE(h->press_button(f, "load"));
    ASSERT_TRUE(framesUntil([&] { return value(scene, "R_READER_NUM_RECORDS") == "2"; }))
        << value(scene, "R_READER_CONSOLE");
    EXPECT_EQ(value(scene, "R_READER_CONSOLE"),
              R"(T[0]={{Name=""A"";Score=""3"";};};T[1]={{Name=""B"";Score=""5"";};};R_READER_NUM_RECORDS=2;)");
}

TEST_F(SqlReaderHost, ASheetNameWithABracketIsAFailedRead) {
    // book.xlsx is never written. The console still names the bracket and not a missing workbook,
    // so the sheet name is checked first.
    Id f = addReader(scene, {{"queryMode", "0"},
                             {"filename", "book.xlsx"},
                             {"sheet", "S]x"},
                             {"table", "T"},
                             {"mode", "1"},
                             {"show_data", "1"},
                             {"varsPrefix", "R_"}});
    // The counter starts at 7, so seeing "0" proves that the failed read wrote it.
    pool(scene)->getField("R_READER_NUM_RECORDS", 0, 0)->setData("7");
    h->run_frames(1);
    ASSERT_TRUE(h->press_button(f, "load"));
    ASSERT_TRUE(framesUntil([&] { return value(scene, "R_READER_NUM_RECORDS") == "0"; }));
    EXPECT_EQ(value(scene, "R_READER_CONSOLE"),
              "R_READER_NUM_RECORDS=0;Invalid sheet name \"S]x\": a sheet name cannot hold ']'.\n");
}
