// Workbooks as a spreadsheet library writes them, read back sheet by sheet:
// every cell kind, formulas with their cached results, gaps, dates in
// built-in and custom formats, rich text, and the sheet chosen by its name.
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include "XlsxTestFiles.h"
#include "workbook/XlsxWorkbook.h"

using feedreader::XlsxCell;
using Kind = feedreader::XlsxCell::Kind;

namespace {

// Sheets "First", "Data" and "Last". "Data" holds, from C3 on:
//   C3 "Name"  D3 "Score"  E3 "Active"  F3 "Born"      G3 "Sum"   H3 "Note"
//   C4 "Ann"   D4 12.5     E4 TRUE      F4 1990-05-17  G4 =D4*2   H4 rich "bold and plain"
//   C5 "Bob"   (D5 blank with a format)  E5 FALSE  F5 2024-03-01 12:00 (built-in 22)
//                                            G5 =1/0 cached "#DIV/0!"  H5 ="x"&"y" cached "xy"
//   (row 6 empty)
//   C7 "bell\a and é" (a control character the library escapes)  ... I7 -3
//   (one column past the header)
void writeFixture(const std::string& path, bool constantMemory) {
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
    ASSERT_NE(wb, nullptr);
    lxw_worksheet* first = workbook_add_worksheet(wb, "First");
    lxw_worksheet* data = workbook_add_worksheet(wb, "Data");
    lxw_worksheet* last = workbook_add_worksheet(wb, "Last");
    worksheet_write_string(first, 0, 0, "first sheet", nullptr);
    worksheet_write_number(last, 0, 0, 99, nullptr);

    lxw_format* isoDate = workbook_add_format(wb);
    format_set_num_format(isoDate, "yyyy-mm-dd");
    lxw_format* builtInDateTime = workbook_add_format(wb);
    format_set_num_format_index(builtInDateTime, 22);
    lxw_format* twoDecimals = workbook_add_format(wb);
    format_set_num_format(twoDecimals, "0.00");
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);

    const char* headers[] = {"Name", "Score", "Active", "Born", "Sum", "Note"};
    for (int i = 0; i < 6; ++i) worksheet_write_string(data, 2, static_cast<lxw_col_t>(2 + i), headers[i], nullptr);

    worksheet_write_string(data, 3, 2, "Ann", nullptr);
    worksheet_write_number(data, 3, 3, 12.5, twoDecimals);
    worksheet_write_boolean(data, 3, 4, 1, nullptr);
    lxw_datetime born = {1990, 5, 17, 0, 0, 0};
    worksheet_write_datetime(data, 3, 5, &born, isoDate);
    worksheet_write_formula_num(data, 3, 6, "=D4*2", nullptr, 25);
    lxw_rich_string_tuple boldPart = {bold, const_cast<char*>("bold")};
    lxw_rich_string_tuple plainPart = {nullptr, const_cast<char*>(" and plain")};
    lxw_rich_string_tuple* rich[] = {&boldPart, &plainPart, nullptr};
    worksheet_write_rich_string(data, 3, 7, rich, nullptr);

    worksheet_write_string(data, 4, 2, "Bob", nullptr);
    worksheet_write_blank(data, 4, 3, twoDecimals);
    worksheet_write_boolean(data, 4, 4, 0, nullptr);
    lxw_datetime noon = {2024, 3, 1, 12, 0, 0};
    worksheet_write_datetime(data, 4, 5, &noon, builtInDateTime);
    worksheet_write_formula_str(data, 4, 6, "=1/0", nullptr, "#DIV/0!");
    worksheet_write_formula_str(data, 4, 7, "=\"x\"&\"y\"", nullptr, "xy");

    worksheet_write_string(data, 6, 2, "bell\a and \xc3\xa9", nullptr);
    worksheet_write_number(data, 6, 8, -3, nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

class XlsxWriterTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        path = dir.file(GetParam() ? "inline.xlsx" : "shared.xlsx");
        writeFixture(path, GetParam());
    }
    xlsx_test::TempDir dir;
    std::string path;
};

void expectText(const XlsxCell& c, const std::string& text) {
    EXPECT_EQ(c.kind, Kind::Text) << text;
    EXPECT_EQ(c.text, text);
}

void expectNumber(const XlsxCell& c, Kind kind, double number) {
    EXPECT_EQ(c.kind, kind) << number;
    EXPECT_DOUBLE_EQ(c.number, number);
}

}  // namespace

TEST_P(XlsxWriterTest, ReadsEveryCellKindOfTheNamedSheet) {
    feedreader::XlsxSheet sheet;
    std::string error;
    ASSERT_TRUE(feedreader::readXlsxSheet(path, "Data", sheet, error)) << error;

    // The used range is C3:I7: five rows, seven columns, every row as wide.
    ASSERT_EQ(sheet.rowCount(), 5u);
    ASSERT_EQ(sheet.columnCount(), 7u);
    const auto row = [&](std::uint32_t r) {
        return [&sheet, r](std::uint32_t c) -> const XlsxCell& { return sheet.at(r, c); };
    };

    const auto header = row(0);
    const char* names[] = {"Name", "Score", "Active", "Born", "Sum", "Note"};
    for (int i = 0; i < 6; ++i) expectText(header(static_cast<std::uint32_t>(i)), names[i]);
    EXPECT_EQ(header(6).kind, Kind::Empty);

    const auto ann = row(1);
    expectText(ann(0), "Ann");
    expectNumber(ann(1), Kind::Number, 12.5);  // a number format without date letters
    expectNumber(ann(2), Kind::Boolean, 1);
    expectNumber(ann(3), Kind::Date, 33010);  // 1990-05-17
    expectNumber(ann(4), Kind::Number, 25);   // the formula's cached value
    expectText(ann(5), "bold and plain");

    const auto bob = row(2);
    expectText(bob(0), "Bob");
    EXPECT_EQ(bob(1).kind, Kind::Empty);  // formatted, but no value
    expectNumber(bob(2), Kind::Boolean, 0);
    expectNumber(bob(3), Kind::Date, 45352.5);  // 2024-03-01 12:00, built-in format 22
    // A formula's error result is written as a string result by the library.
    EXPECT_EQ(bob(4).text, "#DIV/0!");
    expectText(bob(5), "xy");

    for (std::uint32_t c = 0; c < 7; ++c) EXPECT_EQ(sheet.at(3, c).kind, Kind::Empty);  // the empty row 6

    expectText(sheet.at(4, 0), "bell\a and \xc3\xa9");
    expectNumber(sheet.at(4, 6), Kind::Number, -3);
}

TEST_P(XlsxWriterTest, ChoosesTheSheetByNameAmongSeveral) {
    struct Case {
        const char* name;
        Kind kind;
        const char* text;
        double number;
    };
    const Case cases[] = {
        {"First", Kind::Text, "first sheet", 0},
        {"Last", Kind::Number, "", 99},
        {"LAST", Kind::Number, "", 99},  // no exact match: the name that differs only in case
    };
    for (const Case& c : cases) {
        feedreader::XlsxSheet sheet;
        std::string error;
        ASSERT_TRUE(feedreader::readXlsxSheet(path, c.name, sheet, error)) << c.name << ": " << error;
        ASSERT_EQ(sheet.rowCount(), 1u) << c.name;
        ASSERT_EQ(sheet.columnCount(), 1u) << c.name;
        EXPECT_EQ(sheet.at(0, 0).kind, c.kind) << c.name;
        EXPECT_EQ(sheet.at(0, 0).text, c.text) << c.name;
        EXPECT_EQ(sheet.at(0, 0).number, c.number) << c.name;
    }

    feedreader::XlsxSheet sheet;
    std::string error;
    EXPECT_FALSE(feedreader::readXlsxSheet(path, "Missing", sheet, error));
    // A sheet the workbook lacks is told with the sheets it has.
    EXPECT_EQ(error, R"(the workbook has no sheet named "Missing". Its sheets: "First", "Data", "Last".)");
    EXPECT_TRUE(sheet.empty());
}

TEST_P(XlsxWriterTest, TheSameBytesReadFromMemory) {
    const std::string bytes = xlsx_test::fileBytes(path);
    feedreader::XlsxSheet fromFile, fromMemory;
    std::string error;
    ASSERT_TRUE(feedreader::readXlsxSheet(path, "Data", fromFile, error)) << error;
    ASSERT_TRUE(feedreader::readXlsxSheetFromMemory(bytes, "Data", fromMemory, error)) << error;
    ASSERT_EQ(fromFile.cells.size(), fromMemory.cells.size());
    for (std::size_t i = 0; i < fromFile.cells.size(); ++i) {
        const auto& a = fromFile.cells[i];
        const auto& b = fromMemory.cells[i];
        EXPECT_EQ(std::pair(a.row, a.column), std::pair(b.row, b.column));
        EXPECT_EQ(a.cell.kind, b.cell.kind);
        EXPECT_EQ(a.cell.text, b.cell.text);
        EXPECT_EQ(a.cell.number, b.cell.number);
    }
}

// Shared strings (the ordinary mode) and inline strings (the constant-memory mode).
INSTANTIATE_TEST_SUITE_P(StringStorage, XlsxWriterTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "InlineStrings" : "SharedStrings"; });
