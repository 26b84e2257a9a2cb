// The small texts of a worksheet: references, numbers, escapes, ISO dates,
// date formats, and part names resolved from relationship targets.
#include <gtest/gtest.h>

#include "workbook/XlsxPackage.h"
#include "workbook/XlsxValues.h"

using namespace feedreader;

// Each reference is checked against 16384 columns and 1048576 rows. Column letters count from A as
// 1 with no zero digit, so "AA10" gives 1*26+1 = 27, stored zero-based as column 26, row 9. Lower
// case, a leading zero, a zero row, trailing space, five letters and an overlong row all fail.
TEST(XlsxValues, CellReferences) {
    struct Case {
        const char* ref;
        bool ok;
        std::uint32_t column, row;
    };
    const Case cases[] = {
        {"A1", true, 0, 0},
        {"B3", true, 1, 2},
        {"Z9", true, 25, 8},
        {"AA10", true, 26, 9},
        {"XFD1048576", true, 16383, 1048575},
        {"XFE1", false, 0, 0},
        {"A1048577", false, 0, 0},
        {"A0", false, 0, 0},
        {"A01", false, 0, 0},
        {"a1", false, 0, 0},
        {"1A", false, 0, 0},
        {"A", false, 0, 0},
        {"", false, 0, 0},
        {"AAAAA1", false, 0, 0},
        {"A1 ", false, 0, 0},
        {"A99999999999", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Both start at 7, so a successful parse must overwrite them to match; after a failure
        // they are not checked.
        std::uint32_t column = 7, row = 7;
        EXPECT_EQ(parseCellReference(c.ref, 16384, 1048576, column, row), c.ok) << c.ref;
        if (c.ok) {
            EXPECT_EQ(column, c.column) << c.ref;
            EXPECT_EQ(row, c.row) << c.ref;
        }
    }
}

// Spaces around the value and a leading plus are accepted. A decimal comma, hex, inf, nan and a
// value past double range ("1e999") are refused, so only finite numbers come out.
TEST(XlsxValues, Numbers) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"1", true, 1},    {"-2.5", true, -2.5}, {"1E-3", true, 0.001}, {" 42 ", true, 42},
        {"+7", true, 7},   {"", false, 0},       {"abc", false, 0},     {"1,5", false, 0},
        {"inf", false, 0}, {"nan", false, 0},    {"1e999", false, 0},   {"0x10", false, 0},
    };
    for (const Case& c : cases) {
        double value = -1;
        EXPECT_EQ(parseCellNumber(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
}

// An escape is "_x" with exactly four hex digits of either case and a closing underscore, decoded
// to UTF-8. "_x005F_" yields a literal underscore, so the text after it stays as written. A
// surrogate pair joins into one four-byte character, and a lone half becomes U+FFFD. Shapes that
// do not fit are kept unchanged.
TEST(XlsxValues, EscapedCharacters) {
    EXPECT_EQ(decodeEscapes("plain"), "plain");
    EXPECT_EQ(decodeEscapes("a_x000D__x000A_b"), "a\r\nb");
    EXPECT_EQ(decodeEscapes("_x005F_x0041_"), "_x0041_");            // an escaped underscore
    EXPECT_EQ(decodeEscapes("_x00e9_"), "\xc3\xa9");                 // lower-case hex
    EXPECT_EQ(decodeEscapes("_xD83D__xDE00_"), "\xf0\x9f\x98\x80");  // a surrogate pair
    EXPECT_EQ(decodeEscapes("_xD83D_"), "\xef\xbf\xbd");             // a lone half
    EXPECT_EQ(decodeEscapes("_x12_ _xZZZZ_ _x0041"), "_x12_ _xZZZZ_ _x0041");
}

// Serials count 1900-02-29 as a day, so 1900-02-28 is 59 and 1900-03-01 is 61. A time adds its
// fraction of a day: 18:00 adds 0.75, and half a second adds 0.5/86400. Offsets, missing seconds,
// hour 24, invalid days and unpadded fields are refused.
TEST(XlsxValues, IsoDates) {
    struct Case {
        const char* text;
        bool ok;
        double serial;
    };
    const Case cases[] = {
        {"1900-01-01", true, 1},
        {"1900-02-28", true, 59},
        {"1900-03-01", true, 61},
        {"2024-03-01", true, 45352},
        {"2024-03-01T18:00:00", true, 45352.75},
        {"2024-03-01T18:00:00.5Z", true, 45352.75 + 0.5 / 86400},
        {"2024-02-29", true, 45351},
        {"2023-02-29", false, 0},
        {"2024-13-01", false, 0},
        {"2024-03-01T24:00:00", false, 0},
        {"2024-3-1", false, 0},
        {"2024-03-01T10:00", false, 0},
        {"2024-03-01+01:00", false, 0},
    };
    for (const Case& c : cases) {
        double serial = -1;
        EXPECT_EQ(isoDateToSerial(c.text, serial), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(serial, c.serial) << c.text;
        }
    }
}

// Built-in ids 14, 22, 45 and 47 count as dates, while their neighbours 13, 23, 44 and 48 do not.
// Custom code 164 counts as a date only when a date or time letter stands outside quotes, escapes
// and colour brackets. "[h]" counts as a date, and a locale prefix does not hide "d-mmm". The E of
// scientific notation and an unclosed quote do not make a date.
TEST(XlsxValues, DateFormats) {
    struct Case {
        int id;
        const char* code;
        bool date;
    };
    const Case cases[] = {
        {14, "", true},
        {22, "", true},
        {45, "", true},
        {47, "", true},
        {13, "", false},
        {23, "", false},
        {44, "", false},
        {48, "", false},
        {0, "General", false},
        {164, "yyyy-mm-dd", true},
        {164, "hh:mm", true},
        {164, "[h]", true},
        {164, "0.00", false},
        {164, "\"days\" 0", false},
        {164, "[Red]0.00", false},
        {164, "[$-409]d-mmm", true},
        {164, "0\\d", false},
        {164, "0_m", false},
        {164, "#,##0 \"m\"", false},
        {164, "0.00E+00", false},
        {164, "\"unclosed", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isDateFormat(c.id, c.code), c.date) << c.id << " " << c.code;
}

// Targets resolve against the source part's folder, and a leading slash starts from the package
// root. "." and ".." are folded. Climbing above the root, or an empty target, gives an empty name.
// The empty source maps to the package's own "_rels/.rels".
TEST(XlsxValues, PartNamesFromRelationshipTargets) {
    EXPECT_EQ(resolvePartName("xl/workbook.xml", "worksheets/sheet1.xml"), "xl/worksheets/sheet1.xml");
    EXPECT_EQ(resolvePartName("xl/workbook.xml", "/xl/worksheets/sheet1.xml"), "xl/worksheets/sheet1.xml");
    EXPECT_EQ(resolvePartName("xl/workbook.xml", "./a/../b.xml"), "xl/b.xml");
    EXPECT_EQ(resolvePartName("", "xl/workbook.xml"), "xl/workbook.xml");
    EXPECT_EQ(resolvePartName("xl/workbook.xml", "../../x.xml"), "");
    EXPECT_EQ(resolvePartName("xl/workbook.xml", ""), "");
    EXPECT_EQ(relationshipsPartOf("xl/workbook.xml"), "xl/_rels/workbook.xml.rels");
    EXPECT_EQ(relationshipsPartOf(""), "_rels/.rels");
}
