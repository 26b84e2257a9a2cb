// Workbooks put together part by part: what other programs write (cells and
// rows without references, inline and rich strings, error cells, ISO dates,
// the 1904 date system, other part names) and what no program should write
// (the bad files, each refused with its reason).
#include <gtest/gtest.h>

#include "MarkupSteps.h"
#include "XlsxTestFiles.h"
#include "workbook/XlsxWorkbook.h"

using namespace xlsx_test;
using Kind = feedreader::XlsxCell::Kind;

namespace {

bool readParts(const Parts& parts, const std::string& sheet, feedreader::XlsxSheet& out, std::string& error,
               const feedreader::XlsxLimits& limits = {}) {
    TempDir dir;
    const std::string path = dir.file("book.xlsx");
    if (!writeZip(path, parts)) {
        error = "cannot write the test workbook";
        return false;
    }
    return feedreader::readXlsxSheet(path, sheet, out, error, limits);
}

}  // namespace

TEST(XlsxParts, CellsAndRowsWithoutReferencesFollowTheirNeighbours) {
    // Row 1 without "r" is the first row; its cells without "r" fill A, B, then
    // D after an explicit C; the next row without "r" is row 2; row 4 is explicit.
    const std::string data =
        "<row><c><v>1</v></c><c><v>2</v></c><c r=\"C1\"><v>3</v></c><c><v>4</v></c></row>"
        "<row><c t=\"s\"><v>0</v></c></row>"
        "<row r=\"4\"><c r=\"B4\" t=\"s\"><v>1</v></c></row>";
    const std::string strings =
        "<si><t>plain</t></si>"
        "<si><r><rPr><b/></rPr><t>ri</t></r><r><t xml:space=\"preserve\">ch </t></r>"
        "<rPh sb=\"0\" eb=\"1\"><t>reading</t></rPh></si>";
    feedreader::XlsxSheet sheet;
    std::string error;
    ASSERT_TRUE(readParts(oneSheetWorkbook(data, strings), "Sheet1", sheet, error)) << error;
    ASSERT_EQ(sheet.rowCount(), 4u);
    ASSERT_EQ(sheet.columnCount(), 4u);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(sheet.at(0, c).kind, Kind::Number);
        EXPECT_EQ(sheet.at(0, c).number, c + 1);
    }
    EXPECT_EQ(sheet.at(1, 0).text, "plain");
    EXPECT_EQ(sheet.at(2, 0).kind, Kind::Empty);
    EXPECT_EQ(sheet.at(3, 1).text, "rich ");  // the runs joined, the phonetic reading left out
}

TEST(XlsxParts, EveryCellTypeAndStyle) {
    const std::string data =
        "<row r=\"1\">"
        "<c r=\"A1\" t=\"inlineStr\"><is><t>in_x000D_line</t></is></c>"
        "<c r=\"B1\" t=\"inlineStr\"><is><r><t>ru</t></r><r><t>ns</t></r></is></c>"
        "<c r=\"C1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"
        "<c r=\"D1\" t=\"str\"><f>\"a\"&amp;\"b\"</f><v>a&amp;b</v></c>"
        "<c r=\"E1\" t=\"b\"><v>1</v></c>"
        "<c r=\"F1\" t=\"d\"><v>2024-03-01T06:00:00</v></c>"
        "<c r=\"G1\" s=\"1\"><v>45352</v></c>"     // built-in date format 14
        "<c r=\"H1\" s=\"2\"><v>45352.25</v></c>"  // custom "yyyy-mm-dd"
        "<c r=\"I1\" s=\"3\"><v>1E3</v></c>"       // "0.00": a number
        "<c r=\"J1\" s=\"99\"><v>7</v></c>"        // no such style: a number
        "<c r=\"K1\"><f>SUM(A2:A9)</f></c>"        // a formula without a cached value
        "<c r=\"L1\" t=\"str\"><v></v></c>"        // an empty text result
        "<c r=\"M1\"><v></v></c>"                  // an empty number: no value, outside the range
        "</row>";
    feedreader::XlsxSheet sheet;
    std::string error;
    ASSERT_TRUE(readParts(oneSheetWorkbook(data), "Sheet1", sheet, error)) << error;
    ASSERT_EQ(sheet.rowCount(), 1u);
    ASSERT_EQ(sheet.columnCount(), 12u);
    const auto r = [&sheet](std::uint32_t c) -> const feedreader::XlsxCell& { return sheet.at(0, c); };
    EXPECT_EQ(r(0).kind, Kind::Text);
    EXPECT_EQ(r(0).text, "in\rline");
    EXPECT_EQ(r(1).text, "runs");
    EXPECT_EQ(r(2).kind, Kind::Error);
    EXPECT_EQ(r(2).text, "#DIV/0!");
    EXPECT_EQ(r(3).kind, Kind::Text);
    EXPECT_EQ(r(3).text, "a&b");
    EXPECT_EQ(r(4).kind, Kind::Boolean);
    EXPECT_EQ(r(4).number, 1);
    EXPECT_EQ(r(5).kind, Kind::Date);
    EXPECT_DOUBLE_EQ(r(5).number, 45352.25);
    EXPECT_EQ(r(6).kind, Kind::Date);
    EXPECT_EQ(r(6).number, 45352);
    EXPECT_EQ(r(7).kind, Kind::Date);
    EXPECT_EQ(r(8).kind, Kind::Number);
    EXPECT_EQ(r(8).number, 1000);
    EXPECT_EQ(r(9).kind, Kind::Number);
    EXPECT_EQ(r(10).kind, Kind::Empty);
    EXPECT_EQ(r(11).kind, Kind::Text);
    EXPECT_EQ(r(11).text, "");
}

TEST(XlsxParts, DatesOfThe1904SystemComeOutIn1900Days) {
    const std::string data = "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>0</v></c><c r=\"B1\"><v>0</v></c></row>";
    feedreader::XlsxSheet sheet;
    std::string error;
    ASSERT_TRUE(readParts(oneSheetWorkbook(data, "", "<workbookPr date1904=\"1\"/>"), "Sheet1", sheet, error)) << error;
    EXPECT_EQ(sheet.at(0, 0).kind, Kind::Date);
    EXPECT_EQ(sheet.at(0, 0).number, 1462);  // 1904-01-01
    EXPECT_EQ(sheet.at(0, 1).number, 0);     // a plain number stays as it is
}

TEST(XlsxParts, PartsFoundThroughTheRelationshipsWhereverTheyAre) {
    // The workbook at "book/main.xml", its sheet addressed absolutely and
    // through "..", the second sheet a chart sheet.
    const std::string rels =
        std::string(
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"a\" Type=\"") +
        kRelTypes + "worksheet\" Target=\"/data/one.xml\"/><Relationship Id=\"b\" Type=\"" + kRelTypes +
        "chartsheet\" Target=\"../data/two.xml\"/><Relationship Id=\"c\" Type=\"" + kRelTypes +
        "worksheet\" Target=\"../../outside.xml\"/></Relationships>";
    const std::string workbook =
        std::string("<workbook xmlns=\"") + kMainNs + "\" xmlns:rel=\"" + kRelNs +
        "\"><sheets><sheet name=\"One\" rel:id=\"a\"/><sheet name=\"Chart\" rel:id=\"b\"/>"
        "<sheet name=\"Escape\" rel:id=\"c\"/><sheet name=\"Lost\" rel:id=\"zz\"/></sheets></workbook>";
    const Parts parts = {{"_rels/.rels", packageRels("/book/main.xml")},
                         {"book/main.xml", workbook},
                         {"book/_rels/main.xml.rels", rels},
                         {"data/one.xml", sheetXml("<row r=\"2\"><c r=\"B2\"><v>5</v></c></row>")},
                         {"data/two.xml", "<chartsheet/>"}};
    feedreader::XlsxSheet sheet;
    std::string error;
    ASSERT_TRUE(readParts(parts, "One", sheet, error)) << error;
    ASSERT_EQ(sheet.rowCount(), 1u);
    EXPECT_EQ(sheet.at(0, 0).number, 5);

    EXPECT_FALSE(readParts(parts, "Chart", sheet, error));
    EXPECT_EQ(error, "the sheet \"Chart\" is no worksheet");
    EXPECT_FALSE(readParts(parts, "Escape", sheet, error));
    EXPECT_EQ(error, "the workbook has no part ../../outside.xml for sheet \"Escape\"");
    EXPECT_FALSE(readParts(parts, "Lost", sheet, error));
    EXPECT_EQ(error, "malformed part book/_rels/main.xml.rels: no part for sheet \"Lost\"");
}

TEST(XlsxParts, AnEmptySheetHasNoRows) {
    feedreader::XlsxSheet sheet;
    sheet.cells.resize(3);
    std::string error;
    ASSERT_TRUE(readParts(oneSheetWorkbook("<row r=\"1\"><c r=\"A1\" s=\"1\"/></row>"), "Sheet1", sheet, error))
        << error;
    EXPECT_TRUE(sheet.empty());
}

TEST(XlsxParts, BadWorkbooksAreRefusedWithTheirReason) {
    struct Case {
        const char* what;
        Parts parts;
        const char* error;  // the start of the reason
    };
    const std::string entity =
        "<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
        "<worksheet><sheetData><row><c t=\"str\"><v>&b;</v></c></row></sheetData></worksheet>";
    Parts noWorkbook = {{"hello.txt", "hello"}};
    Parts withEntities = oneSheetWorkbook("");
    withEntities[3].second = entity;
    Parts brokenRels = oneSheetWorkbook("<row><c><v>1</v></c></row>");
    brokenRels[2].second = "<Relationships><Relationship";
    const Case cases[] = {
        {"no workbook part", noWorkbook, "the file is no xlsx workbook (no workbook part)"},
        {"unclosed element", oneSheetWorkbook("<row><c><v>1</v></c>"),
         "malformed part xl/worksheets/sheet1.xml: line 1: "},
        {"broken relationships", brokenRels, "malformed part xl/_rels/workbook.xml.rels: line 1: "},
        {"a DTD with entities", withEntities,
         "malformed part xl/worksheets/sheet1.xml: line 1: a document type declaration is not allowed"},
        {"no number", oneSheetWorkbook("<row><c r=\"B2\"><v>12abc</v></c></row>"),
         "malformed part xl/worksheets/sheet1.xml: cell B2: \"12abc\" is no number"},
        {"infinity", oneSheetWorkbook("<row><c><v>inf</v></c></row>"),
         "malformed part xl/worksheets/sheet1.xml: cell A1: \"inf\" is no number"},
        {"shared string out of range", oneSheetWorkbook("<row><c t=\"s\"><v>1</v></c></row>", "<si><t>x</t></si>"),
         "malformed part xl/worksheets/sheet1.xml: cell A1: no shared string \"1\""},
        {"no boolean", oneSheetWorkbook("<row><c t=\"b\"><v>yes</v></c></row>"),
         "malformed part xl/worksheets/sheet1.xml: cell A1: \"yes\" is no boolean"},
        {"no date", oneSheetWorkbook("<row><c t=\"d\"><v>2023-02-29</v></c></row>"),
         "malformed part xl/worksheets/sheet1.xml: cell A1: \"2023-02-29\" is no date"},
        {"unknown type", oneSheetWorkbook("<row><c t=\"q\"><v>1</v></c></row>"),
         "malformed part xl/worksheets/sheet1.xml: cell A1: unknown cell type \"q\""},
        {"column past XFD", oneSheetWorkbook("<row><c r=\"XFE1\"><v>1</v></c></row>"),
         "malformed part xl/worksheets/sheet1.xml: cell reference \"XFE1\" out of range"},
        {"row past the last", oneSheetWorkbook("<row r=\"1048577\"><c><v>1</v></c></row>"),
         "malformed part xl/worksheets/sheet1.xml: row \"1048577\" out of range"},
        {"reference with a zero row", oneSheetWorkbook("<row><c r=\"A0\"><v>1</v></c></row>"),
         "malformed part xl/worksheets/sheet1.xml: cell reference \"A0\" out of range"},
        {"used range too large",
         oneSheetWorkbook("<row><c r=\"A1\"><v>1</v></c><c r=\"XFD1048576\"><v>1</v></c></row>"),
         "malformed part xl/worksheets/sheet1.xml: the used range A1:XFD1048576 holds more than 4000000 cells"},
    };
    for (const Case& c : cases) {
        feedreader::XlsxSheet sheet;
        std::string error;
        EXPECT_FALSE(readParts(c.parts, "Sheet1", sheet, error)) << c.what;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
        EXPECT_TRUE(sheet.empty()) << c.what;
    }
}

// A sheet name is listed up to 100 bytes, whatever the part holds; a name cut
// inside a URL's password keeps what the cut reaches of it hidden.
TEST(XlsxParts, ASheetNameListedCutInAPasswordKeepsItHidden) {
    const std::string name = "http://ann:" + std::string(9, 'p') + "hunter2" + std::string(100, 'p') + "@h/x";
    Parts parts = oneSheetWorkbook("<row><c><v>1</v></c></row>");
    parts[1].second = workbookXml({"Sheet1", name});
    feedreader::XlsxSheet sheet;
    std::string error;
    EXPECT_FALSE(readParts(parts, "Missing", sheet, error));
    EXPECT_EQ(error, R"(the workbook has no sheet named "Missing". Its sheets: "Sheet1", "http://ann:***...".)");
}

// Two cells far apart (A1 and the corner of a range just under the cell
// limit, a workbook of about a kilobyte) cost the cells the sheet holds, not
// the range between them; a place written twice keeps its later value.
TEST(XlsxParts, FarApartCellsCostOnlyTheCellsHeld) {
    const std::string data =
        "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
        "<row r=\"999999\"><c r=\"D999999\"><v>2</v></c><c r=\"D999999\"><v>3</v></c></row>";
    feedreader::XlsxSheet sheet;
    std::string error;
    ASSERT_TRUE(readParts(oneSheetWorkbook(data), "Sheet1", sheet, error)) << error;
    EXPECT_EQ(sheet.rowCount(), 999999u);
    EXPECT_EQ(sheet.columnCount(), 4u);
    EXPECT_EQ(sheet.cells.size(), 2u);
    EXPECT_LE(sheet.cells.capacity(), 4u);
    EXPECT_EQ(sheet.at(0, 0).number, 1);
    EXPECT_EQ(sheet.at(999998, 3).number, 3);
    EXPECT_EQ(sheet.at(500000, 2).kind, Kind::Empty);
    const auto [first, end] = sheet.row(999998);
    ASSERT_EQ(end - first, 1);
    EXPECT_EQ(first->column, 3u);
}

TEST(XlsxParts, LimitsBoundPartsCellsAndText) {
    std::string longRow;
    for (int i = 0; i < 50; ++i) longRow += "<c t=\"inlineStr\"><is><t>0123456789</t></is></c>";
    const Parts parts = oneSheetWorkbook("<row>" + longRow + "</row>");
    struct Case {
        const char* what;
        feedreader::XlsxLimits limits;
        const char* error;
        const Parts* parts = nullptr;  // the long row when none
    };
    std::string sameCell;
    for (int i = 0; i < 30; ++i) sameCell += "<c r=\"A1\"><v>1</v></c>";
    const Parts repeated = oneSheetWorkbook("<row>" + sameCell + "</row>");
    feedreader::XlsxLimits smallPart, fewCells, littleText, narrow;
    smallPart.maxPartBytes = 1000;  // the sheet part is larger, as the archive says
    fewCells.maxCells = 20;
    littleText.maxTextBytes = 100;
    narrow.maxColumns = 10;
    const Case cases[] = {
        {"part size", smallPart, "malformed part xl/worksheets/sheet1.xml: larger than 1000 bytes"},
        {"cells", fewCells, "malformed part xl/worksheets/sheet1.xml: the used range A1:U1 holds more than 20 cells"},
        {"text", littleText, "malformed part xl/worksheets/sheet1.xml: the cell texts are larger than 100 bytes"},
        {"columns", narrow, "malformed part xl/worksheets/sheet1.xml: more than 10 columns"},
        {"one cell again and again", fewCells, "malformed part xl/worksheets/sheet1.xml: more than 20 cells",
         &repeated},
    };
    for (const Case& c : cases) {
        feedreader::XlsxSheet sheet;
        std::string error;
        EXPECT_FALSE(readParts(c.parts ? *c.parts : parts, "Sheet1", sheet, error, c.limits)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

TEST(XlsxParts, APartLargerThanTheArchiveSaysIsCutOffWhileInflating) {
    // A deflated sheet part whose stated size in both headers is
    // rewritten to 100 bytes: the check before reading passes, the count while
    // reading does not let the part grow past the cap.
    TempDir dir;
    const std::string path = dir.file("lying.xlsx");
    Parts parts = oneSheetWorkbook("");
    std::string big = sheetXml(std::string(5000, ' ') + "<row><c><v>1</v></c></row>");
    parts[3].second = big;
    ASSERT_TRUE(writeZip(path, parts));
    std::string bytes = fileBytes(path);
    feedreader::XlsxLimits limits;
    limits.maxPartBytes = 2000;
    // Rewrite every header's uncompressed size of the sheet part to 100.
    const std::string name = "xl/worksheets/sheet1.xml";
    const auto le32 = [](std::string& b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    int patched = 0;
    for (std::size_t at = bytes.find(name); at != std::string::npos; at = bytes.find(name, at + 1)) {
        if (at >= 30 && bytes.compare(at - 30, 4, "PK\x03\x04") == 0) {
            le32(bytes, at - 30 + 22, 100);
            ++patched;
        } else if (at >= 46 && bytes.compare(at - 46, 4, "PK\x01\x02") == 0) {
            le32(bytes, at - 46 + 24, 100);
            ++patched;
        }
    }
    ASSERT_EQ(patched, 2);
    feedreader::XlsxSheet sheet;
    std::string error;
    EXPECT_FALSE(feedreader::readXlsxSheetFromMemory(bytes, "Sheet1", sheet, error, limits));
    EXPECT_EQ(error, "malformed part xl/worksheets/sheet1.xml: larger than 2000 bytes");
    EXPECT_TRUE(sheet.empty());
}

TEST(XlsxFiles, FilesThatAreNoWorkbook) {
    TempDir dir;
    const std::string text = dir.file("notes.xlsx");
    std::ofstream(text) << "Name,Score\nAnn,12\n";
    const std::string empty = dir.file("empty.xlsx");
    std::ofstream(empty).flush();
    struct Case {
        std::string path;
        const char* error;
    };
    const Case cases[] = {
        {dir.file("missing.xlsx"), "cannot open the workbook: No such file or directory"},
        {dir.file(""), "cannot open the workbook: not a regular file"},
        {text, "the file is no xlsx workbook (not a zip archive)"},
        {empty, "the file is no xlsx workbook (not a zip archive)"},
    };
    for (const Case& c : cases) {
        feedreader::XlsxSheet sheet;
        std::string error;
        EXPECT_FALSE(feedreader::readXlsxSheet(c.path, "Sheet1", sheet, error)) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
    }
    feedreader::XlsxSheet sheet;
    std::string error;
    EXPECT_FALSE(feedreader::readXlsxSheetFromMemory("PK\x03\x04 broken", "Sheet1", sheet, error));
    EXPECT_EQ(error.rfind("the file is no xlsx workbook", 0), 0u) << error;
}

namespace {

// ` a1="" a2="" ...` from `from` on.
std::string attributes(std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) out += " a" + std::to_string(i) + "=\"\"";
    return out;
}

// ` xmlns:p0="u" ...`: namespace declarations, attributes to the bound.
std::string declarations(std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += " xmlns:p" + std::to_string(i) + "=\"u\"";
    return out;
}

// Puts `text` into the part right after the name of its root element.
void intoRootTag(Parts& parts, const std::string& part, const std::string& text) {
    for (auto& [name, content] : parts)
        if (name == part) {
            const std::size_t root = content.find('<', content.find("?>") + 2);
            content.insert(content.find_first_of(" >", root), text);
        }
}

}  // namespace

// The markup bound on one start tag's attributes holds in a workbook's parts
// as in XML documents, namespace declarations counted with the attributes: a
// start tag of exactly the bound reads, one more refuses the part; and the
// parse stops at the bound, so a tag of 16n costs the reading no more than
// one of 4n, and less than the text of either.
TEST(XlsxParts, AStartTagPastTheAttributeBoundRefusesThePartWhereTheParseStops) {
    // A start tag of `n` attributes (the sheet part's root already declares one namespace).
    const struct Shape {
        const char* name;
        Parts (*book)(std::size_t n);
    } shapes[] = {
        {"cell attributes",
         [](std::size_t n) { return oneSheetWorkbook("<row><c r=\"A1\"" + attributes(1, n) + "><v>1</v></c></row>"); }},
        {"root declarations",
         [](std::size_t n) {
             Parts parts = oneSheetWorkbook("<row><c r=\"A1\"><v>1</v></c></row>");
             intoRootTag(parts, "xl/worksheets/sheet1.xml", declarations(n - 1));
             return parts;
         }},
        {"root declarations and attributes",
         [](std::size_t n) {
             Parts parts = oneSheetWorkbook("<row><c r=\"A1\"><v>1</v></c></row>");
             intoRootTag(parts, "xl/worksheets/sheet1.xml", declarations(n / 2) + attributes(0, n - n / 2 - 1));
             return parts;
         }},
    };
    const std::size_t bound = feedreader::kMaxAttributesPerElement;
    const std::string refused = "malformed part xl/worksheets/sheet1.xml: " + feedreader::tooManyAttributes();
    for (const Shape& shape : shapes) {
        feedreader::XlsxSheet sheet;
        std::string error;
        EXPECT_TRUE(readParts(shape.book(bound), "Sheet1", sheet, error)) << shape.name << ": " << error;
        EXPECT_EQ(sheet.rowCount(), 1u) << shape.name;
        EXPECT_FALSE(readParts(shape.book(bound + 1), "Sheet1", sheet, error)) << shape.name;
        EXPECT_EQ(error, refused) << shape.name;

        markup_test::MarkupSeen forSmall, forLarge;
        const Parts small = shape.book(4 * bound), large = shape.book(16 * bound);
        EXPECT_FALSE(markup_test::watched(forSmall, [&] { return readParts(small, "Sheet1", sheet, error); }))
            << shape.name;
        EXPECT_EQ(error, refused) << shape.name;
        EXPECT_FALSE(markup_test::watched(forLarge, [&] { return readParts(large, "Sheet1", sheet, error); }))
            << shape.name;
        EXPECT_EQ(error, refused) << shape.name;
        EXPECT_EQ(forLarge.bytesRead, forSmall.bytesRead) << shape.name;
        EXPECT_LE(forLarge.mostAttributes, bound) << shape.name;
        EXPECT_LT(forSmall.bytesRead, small[3].second.size()) << shape.name;
    }
}

// The parts read for a sheet are one document to the bound on the pairs of
// attributes within elements: elements at the bound of one element, each part
// within the bound of a document, refuse the sheet when the parts together
// pass it, whichever part read before the sheet holds its share; together
// just within it, they read.
TEST(XlsxParts, ThePairsOfAttributesOfAllPartsTogetherAreBounded) {
    const std::size_t n = feedreader::kMaxAttributesPerElement, pairs = n * (n - 1) / 2;
    const std::size_t fit = feedreader::kMaxAttributePairsPerDocument / pairs;
    // `count` elements of the bound's attributes, which no reading looks at.
    const auto elements = [&](std::size_t count) {
        std::string out;
        const std::string element = "<x" + attributes(0, n) + "/>";
        for (std::size_t i = 0; i < count; ++i) out += element;
        return out;
    };
    const auto book = [&](const std::string& part, std::size_t inPart, std::size_t inSheet) {
        Parts parts = oneSheetWorkbook("<row><c r=\"A1\"><v>1</v></c></row>");
        for (auto& [name, content] : parts) {
            if (name != part && name != "xl/worksheets/sheet1.xml") continue;
            const std::size_t root = content.find('<', content.find("?>") + 2);
            content.insert(content.find('>', root) + 1, elements(name == part ? inPart : inSheet));
        }
        return parts;
    };
    const std::string refused = "malformed part xl/worksheets/sheet1.xml: its elements hold more than " +
                                std::to_string(feedreader::kMaxAttributePairsPerDocument) +
                                " pairs of attributes in all";
    for (const char* part :
         {"_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml", "xl/styles.xml"}) {
        feedreader::XlsxSheet sheet;
        std::string error;
        EXPECT_FALSE(readParts(book(part, fit / 2, fit - fit / 2 + 1), "Sheet1", sheet, error)) << part;
        EXPECT_EQ(error, refused) << part;
    }
    feedreader::XlsxSheet sheet;
    std::string error;
    EXPECT_TRUE(readParts(book("xl/styles.xml", fit / 2, fit - fit / 2), "Sheet1", sheet, error)) << error;
    EXPECT_EQ(sheet.rowCount(), 1u);
}
