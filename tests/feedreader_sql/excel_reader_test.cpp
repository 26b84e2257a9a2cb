// Excel requests: workbooks written here with libxlsxwriter, read through the
// composed ACE connection string and query into an in-memory database. The
// table of cases every database answers gives the same answers from sheets;
// the composed request, header rows, mixed columns, dates and a missing file
// or sheet are checked on their own.
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <functional>

#include "SqlTestSupport.h"
#include "plugin/ReaderWorker.h"
#include "workbook/ExcelSource.h"
#include "workbook/XlsxWorkbook.h"

using namespace sql_test;
using feedreader::ReaderOptions;

namespace {

std::string workbook() { return (std::filesystem::current_path() / "tables.xlsx").string(); }

void text(lxw_worksheet* s, int row, int column, const char* value) {
    worksheet_write_string(s, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), value, nullptr);
}
void number(lxw_worksheet* s, int row, int column, double value) {
    worksheet_write_number(s, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), value, nullptr);
}
void header(lxw_worksheet* s, std::initializer_list<const char*> names) {
    int c = 0;
    for (const char* n : names) text(s, 0, c++, n);
}

// The sheets hold what the SQL tables of the other tests hold.
void writeWorkbook(const std::string& path) {
    lxw_workbook* book = workbook_new(path.c_str());
    ASSERT_NE(book, nullptr);
    lxw_format* day = workbook_add_format(book);
    format_set_num_format(day, "yyyy-mm-dd");
    lxw_format* stamp = workbook_add_format(book);
    format_set_num_format(stamp, "yyyy-mm-dd hh:mm:ss");

    lxw_worksheet* scores = workbook_add_worksheet(book, "scores");
    header(scores, {"Name", "Score"});
    text(scores, 1, 0, "A");
    number(scores, 1, 1, 3);
    text(scores, 2, 0, "B");
    number(scores, 2, 1, 5);

    lxw_worksheet* days = workbook_add_worksheet(book, "days");
    header(days, {"Name", "Day", "At"});
    text(days, 1, 0, "A");
    lxw_datetime d1 = {2024, 1, 2, 0, 0, 0};
    lxw_datetime d2 = {2024, 1, 2, 10, 0, 0};
    worksheet_write_datetime(days, 1, 1, &d1, day);
    worksheet_write_datetime(days, 1, 2, &d2, stamp);

    lxw_worksheet* typed = workbook_add_worksheet(book, "typed");
    header(typed, {"I", "R", "N", "F", "B", "T"});
    const double row1[] = {1700000000, 1234567.89, 12.5, 0.5};
    const double row2[] = {-3, 3, 3};
    for (int c = 0; c < 4; ++c) number(typed, 1, c, row1[c]);
    for (int c = 0; c < 3; ++c) number(typed, 2, c, row2[c]);
    worksheet_write_boolean(typed, 1, 4, 1, nullptr);
    worksheet_write_boolean(typed, 2, 4, 0, nullptr);
    text(typed, 1, 5, "x");

    lxw_worksheet* quotes = workbook_add_worksheet(book, "quotes");
    header(quotes, {"Name", "Note"});
    text(quotes, 1, 0, "A");
    text(quotes, 1, 1, "say \"\"hi\"\";x=1;");

    // Header cells left empty or repeated, a column of numbers and texts,
    // and a sheet with its header row only.
    lxw_worksheet* odd = workbook_add_worksheet(book, "odd");
    text(odd, 0, 0, "Name");
    text(odd, 0, 2, "name");
    text(odd, 0, 3, "Mixed");
    text(odd, 1, 0, "A");
    number(odd, 1, 1, 1);
    text(odd, 1, 2, "x");
    number(odd, 1, 3, 2.5);
    text(odd, 2, 0, "B");
    text(odd, 2, 3, "two");
    lxw_worksheet* headerOnly = workbook_add_worksheet(book, "Header Only");
    header(headerOnly, {"Name", "Score"});

    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

class ExcelReader : public ::testing::Test {
protected:
    static void SetUpTestSuite() { writeWorkbook(workbook()); }

    // The request as an instance in Excel mode sends it.
    static ReaderOptions composed(const std::string& sheet, int mode, const std::string& range = "") {
        feedreader::CommandInputs in;
        in.queryMode = 0;
        in.filename = workbook();
        in.sheet = sheet;
        in.range = range;
        in.key = "Name";
        in.table = "T";
        in.mode = mode;
        in.delimiter = "|";
        in.rowsDelimiter = ";";
        ReaderOptions o;
        o.parse(feedreader::buildCommandText(in));
        return o;
    }
};

// "FROM scores" becomes "FROM [scores$]", as a query on a workbook names sheets.
std::string onSheets(std::string query) {
    for (const char* table : {"scores", "days", "typed", "quotes", "nope"}) {
        const std::string from = std::string("FROM ") + table;
        if (const std::size_t at = query.find(from); at != std::string::npos)
            query.replace(at, from.size(), std::string("FROM [") + table + "$]");
    }
    return query;
}

}  // namespace

TEST_F(ExcelReader, CommonCases) {
    const std::string connection = composed("scores", 0).CONNSTR;
    ASSERT_TRUE(feedreader::isExcelConnection(connection)) << connection;
    runCommonCases(connection, onSheets);
}

TEST_F(ExcelReader, TheComposedRequestAnswersInEveryMode) {
    struct {
        int mode;
        const char* range;
        const char* answer;
    } cases[] = {
        {0, "", R"(T[A]={{Name=""A"";Score=""3"";};};T[B]={{Name=""B"";Score=""5"";};};)"},
        {1, "", R"(T[0]={{Name=""A"";Score=""3"";};};T[1]={{Name=""B"";Score=""5"";};};READER_NUM_RECORDS=2;)"},
        {1, "Score", R"(T[0]={{Score=""3"";};};T[1]={{Score=""5"";};};READER_NUM_RECORDS=2;)"},
        {4, "", "A|3;B|5"},
    };
    for (const auto& c : cases) {
        const ReaderOptions o = composed("scores", c.mode, c.range);
        EXPECT_EQ(o.QUERY, std::string("SELECT ") + (*c.range ? c.range : "*") + " FROM [scores$];");
        const Answer a = run(o);
        EXPECT_TRUE(a.ok) << a.error;
        EXPECT_EQ(a.text, c.answer);
    }
}

TEST_F(ExcelReader, HeaderNamesMixedColumnsAndHeaderOnlySheets) {
    Answer a = run(composed("odd", 1));
    ASSERT_TRUE(a.ok) << a.error;
    // An empty header is "F" and the column's number; so is a repeated one.
    EXPECT_EQ(a.text, R"(T[0]={{Name=""A"";F2=""1"";F3=""x"";Mixed=""2.5"";};};)"
                      R"(T[1]={{Name=""B"";F2="""";F3="""";Mixed=""two"";};};READER_NUM_RECORDS=2;)");
    a = run(composed("Header Only", 1));
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_EQ(a.text, "READER_NUM_RECORDS=0;");
    // Sheet names compare case-blind, as table names do.
    a = run(composed("SCORES", 4));
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_EQ(a.text, "A|3;B|5");
}

TEST_F(ExcelReader, AMissingWorkbookOrSheetFails) {
    ReaderOptions o = composed("scores", 1);
    o.CONNSTR = feedreader::composeExcelQuery("missing.xlsx", "scores", "").connStr;
    o.FILENAME = "missing.xlsx";
    Answer a = run(o);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.error, "Failed to open the connection string " + o.CONNSTR +
                           "\nError\nThe workbook \"missing.xlsx\" in the working folder " +
                           std::filesystem::current_path().string() + " cannot be read: No such file or directory.\n");

    a = run(composed("nope", 1));
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.error.rfind("Failed to open recordset with query SELECT * FROM [nope$];\nError\n", 0), 0u) << a.error;
}

// "[sheet$A1:B5]" reads those cells as a table: the range's first row names
// the columns (F and the number where it holds none), the rows below it are
// the records, down to the last that holds a value within the range.
TEST_F(ExcelReader, CellRangesAreTables) {
    const std::string connection = composed("scores", 4).CONNSTR;
    struct {
        const char* query;
        int mode;
        const char* answer;
    } cases[] = {
        {"SELECT * FROM [scores$A1:B2]", 4, "A|3"},
        {"SELECT * FROM [scores$B1:B3]", 4, "3;5"},
        {"SELECT Score FROM [SCORES$b9:a1]", 4, "3;5"},  // corners in any order and case
        {"SELECT * FROM [scores$A2:B3]", 4, "B|5"},
        {"SELECT * FROM [scores$A1:B2] UNION ALL SELECT * FROM [scores$]", 4, "A|3;A|3;B|5"},
        {"SELECT * FROM [scores$A1:C2]", 1, R"(T[0]={{Name=""A"";Score=""3"";F3="""";};};READER_NUM_RECORDS=1;)"},
        {"SELECT * FROM [Header Only$A1:B9]", 1, "READER_NUM_RECORDS=0;"},
    };
    for (const auto& c : cases) {
        const Answer a = run(options(connection, c.query, c.mode));
        EXPECT_TRUE(a.ok) << c.query << "\n" << a.error;
        EXPECT_EQ(a.text, c.answer) << c.query;
    }
    const Answer a = run(options(connection, "SELECT * FROM [scores$A1:XFE2]", 4));
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.error,
              "Failed to open recordset with query SELECT * FROM [scores$A1:XFE2]\nError\n"
              "the cell range A1:XFE2 lies outside a sheet\n");
}

// A workbook of about a kilobyte with two cells far apart: the sheet costs
// its two cells, and as a table its one record (rows without a value are no
// records); a range whose cells would pass the cell limit is refused.
TEST(ExcelSheets, FarApartCells) {
    const std::string path = (std::filesystem::current_path() / "far.xlsx").string();
    lxw_workbook* book = workbook_new(path.c_str());
    ASSERT_NE(book, nullptr);
    lxw_worksheet* far = workbook_add_worksheet(book, "far");
    text(far, 0, 0, "Name");
    number(far, 999998, 3, 7);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    EXPECT_LT(std::filesystem::file_size(path), 8000u);

    const std::string connection = "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=" + path + ";";
    Answer a = run(options(connection, "SELECT count(*) AS n, max(F4) AS m FROM [far$]", 4));
    EXPECT_TRUE(a.ok) << a.error;
    EXPECT_EQ(a.text, "1|7");
    a = run(options(connection, "SELECT * FROM [far$A1:XFD1048576]", 4));
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.error,
              "Failed to open recordset with query SELECT * FROM [far$A1:XFD1048576]\nError\n"
              "the cell range A1:XFD1048576 holds more than 4000000 cells\n");
}

// The in-memory database runs queries only: a statement that writes, or one
// that would make a file, is refused by the reader's rules.
TEST_F(ExcelReader, TheLoadedSheetCannotBeChanged) {
    const std::filesystem::path copy = std::filesystem::current_path() / "copy.db";
    std::filesystem::remove(copy);
    const struct {
        std::string query, refusal;
    } cases[] = {
        {"DELETE FROM [scores$]", "The query holds a change of a table, which a reader's query may not."},
        {"VACUUM INTO '" + copy.string() + "'",
         "The query holds an ATTACH, DETACH or VACUUM, which a reader's query may not."},
    };
    for (const auto& c : cases) {
        ReaderOptions o = composed("scores", 1);
        o.QUERY = c.query;
        const Answer a = run(o);
        EXPECT_FALSE(a.ok);
        EXPECT_EQ(a.error.rfind("Failed to open recordset with query " + c.query + "\n" + c.refusal, 0), 0u) << a.error;
    }
    EXPECT_FALSE(std::filesystem::exists(copy));
}

// A stopping worker neither reads nor loads a sheet further; the read fails
// while the recordset opens.
TEST_F(ExcelReader, AStoppedWorkerEndsTheLoad) {
    const std::atomic<bool> stop{true};
    feedreader::ReaderLogger log(".", {});
    log.setLevel(feedreader::kFatal);
    feedreader::TransferLimits limits;
    limits.cancel = &stop;
    feedreader::SQLHandler handler(log, limits);
    std::string answer, error;
    EXPECT_FALSE(handler.read(composed("scores", 1), answer, error));
    EXPECT_EQ(error, "Failed to open recordset with query SELECT * FROM [scores$];\nThe read was stopped.\n");
    EXPECT_EQ(answer, "");

    feedreader::XlsxSheet sheet;
    feedreader::XlsxLimits sheetLimits;
    sheetLimits.end.stop = &stop;
    EXPECT_FALSE(feedreader::readXlsxSheet(workbook(), "scores", sheet, error, sheetLimits));
    EXPECT_TRUE(sheet.empty());
    const std::atomic<bool> running{false};
    sheetLimits.end.stop = &running;
    EXPECT_TRUE(feedreader::readXlsxSheet(workbook(), "scores", sheet, error, sheetLimits)) << error;
    EXPECT_EQ(sheet.rowCount(), 3u);
}

TEST(ExcelSheets, WorkbookPathFromTheConnectionString) {
    // A connection string written by hand names the workbook in Data Source.
    writeWorkbook(workbook());
    ReaderOptions o = options("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=\"" + workbook() + "\";",
                              "SELECT \"Score\" FROM [scores$] ORDER BY 1 DESC", 4);
    const Answer a = run(o);
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_EQ(a.text, "5;3");
}
