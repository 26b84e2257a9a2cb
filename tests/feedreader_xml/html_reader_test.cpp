// The HTML reader over pages in the data folder: the first table, tables
// chosen by ID, CLASS and nearby text, key columns, row ranges, extra cells,
// the structure lines, and the failure messages.
#include <gtest/gtest.h>

#include "XmlTestSupport.h"

using namespace feedreader;

namespace {

// The outcome of one parse and answer. ok stays false, with the parser's message in error, when
// the page does not parse.
struct Answer {
    bool ok = false;
    std::string text, error;
};

// Parses a page from the data folder, then formats it with writeHtmlAnswer. If parsing fails, text
// is left empty.
Answer run(const std::string& page, ReaderOptions o) {
    Answer a;
    XmlDocument doc = parseHtml(xml_test::dataText(page), a.error);
    if (!doc) return a;
    a.ok = writeHtmlAnswer(doc.get(), o, a.text, a.error);
    return a;
}

}  // namespace

// Modes 0 to 4 give different shapes of the same two rows. The "Name" key labels the rows in modes
// 0 and 2, and mode 9 succeeds with an empty answer.
TEST(HtmlReader, ThePeoplePageInEveryShape) {
    struct Case {
        int mode;
        const char* want;
    } cases[] = {
        {0, R"(People[Ann]={{Name=""Ann"";Age=""31"";};};People[Bob]={{Name=""Bob"";Age=""28"";};};)"},
        {1,
         R"(People[0]={{Name=""Ann"";Age=""31"";};};People[1]={{Name=""Bob"";Age=""28"";};};R_READER_NUM_RECORDS=2;)"},
        {2, "Ann={Name=\"\"Ann\"\";Age=\"\"31\"\";};\r\r\nBob={Name=\"\"Bob\"\";Age=\"\"28\"\";};\r\r\n"},
        {3, R"(People[0-1]=""Ann"",""Bob""; R_READER_NUM_RECORDS=2;)"},
        {4, "Ann|Bob"},
        {9, ""},
    };
    for (const Case& c : cases) {
        const Answer a = run("people.html", xml_test::htmlOptions(c.mode, "Name"));
        EXPECT_TRUE(a.ok) << c.mode << a.error;
        EXPECT_EQ(a.text, c.want) << c.mode;
    }
}

TEST(HtmlReader, TablesChosenBySheet) {
    // What a value that is none of the ways of choosing is told after itself.
    const std::string kForms =
        R"(" chooses the table as "ID <id>", "CLASS <class>" or "TEXT <words near it>"; empty, the first table )"
        R"(of the page))";
    // Each case expects either the key column of the chosen table in mode 3, or the exact error
    // message.
    struct Case {
        const char* sheet;
        bool ok;
        std::string want;  // the field array of the key column, or the error
    } cases[] = {
        {"", true, R"(People[0-0]=""1""; R_READER_NUM_RECORDS=1;)"},
        {"ID first", true, R"(People[0-0]=""1""; R_READER_NUM_RECORDS=1;)"},
        {"ID results", true, R"(People[0-3]=""Ann"",""Bob"",""Cid"",""Dee""; R_READER_NUM_RECORDS=4;)"},
        {"CLASS data", true, R"(People[0-3]=""Ann"",""Bob"",""Cid"",""Dee""; R_READER_NUM_RECORDS=4;)"},
        {"TEXT Results", true, R"(People[0-0]=""Oslo""; R_READER_NUM_RECORDS=1;)"},
        {"NEAR   Results", true, R"(People[0-0]=""Oslo""; R_READER_NUM_RECORDS=1;)"},
        // A single word is the method: the empty text is searched for, and
        // a value that is none of the forms is told them.
        {"Results", false, R"(HTML: Could not find any TABLE close to text "" (Table/Sheet "Results)" + kForms},
        {"ID nobody", false, R"(HTML: Could not find any TABLE under ID "nobody")"},
        {"id first", false, R"(HTML: Could not find any TABLE close to text "first" (Table/Sheet "id first)" + kForms},
        {"CLASS wide", false, R"(HTML: Could not find any TABLE under CLASS "wide")"},
        {"TEXT Nowhere", false, R"(HTML: Could not find any TABLE close to text "Nowhere")"},
        {"ID lonely", false, R"(HTML: Could not find any TABLE under ID "ID lonely")"},
    };
    // Compares the answer text on success and the error text on failure, so a wrong outcome shows
    // up in both checks.
    for (const Case& c : cases) {
        const Answer a = run("tables.html", xml_test::htmlOptions(3, "", c.sheet));
        EXPECT_EQ(a.ok, c.ok) << c.sheet;
        EXPECT_EQ(c.ok ? a.text : a.error, c.want) << c.sheet;
    }
    // people.html has no element with ID x, so the ID search fails there as well.
    const Answer none = run("people.html", xml_test::htmlOptions(3, "", "ID x"));
    EXPECT_EQ(none.error, R"(HTML: Could not find any TABLE under ID "x")");
}

// A key given as a number or a header picks that column, while an unknown key falls back to the
// first column. A start row of 0 includes the header row. A start row past the last row fails, and
// its error is still empty.
TEST(HtmlReader, KeyColumnsRowRangesAndExtraCells) {
    struct Case {
        const char* key;
        int mode, from, num;
        bool ok;
        const char* want;
    } cases[] = {
        {"1", 4, 1, kAllRows, true, "31|28|40|22"},
        {"Age", 4, 1, kAllRows, true, "31|28|40|22"},
        {"Nope", 4, 1, kAllRows, true, "Ann|Bob|Cid|Dee"},
        {"", 4, 0, 2, true, "Name|Ann"},
        {"", 4, 1, 2, true, "Ann|Bob"},
        {"", 4, 5, kAllRows, false, ""},
        {"", 1, 1, 1, true, R"(People[0]={{Name=""Ann"";Age=""31"";};};R_READER_NUM_RECORDS=1;)"},
        {"2", 0, 1, kAllRows, true,
         R"(People[extra]={{Name=""Ann"";Age=""31"";};};)"},  // rows without a third cell skipped
        {"2", 3, 1, 2, true, R"(People[0-1]=""extra"",""""; R_READER_NUM_RECORDS=2;)"},
    };
    for (const Case& c : cases) {
        ReaderOptions o = xml_test::htmlOptions(c.mode, c.key, "CLASS data", c.from);
        o.NUM_ROWS = c.num;
        const Answer a = run("tables.html", o);
        EXPECT_EQ(a.ok, c.ok) << c.key << " " << c.from;
        EXPECT_EQ(a.text, c.want) << c.key << " " << c.from;
        EXPECT_EQ(a.error, "") << c.key << " " << c.from;
    }
}

TEST(HtmlReader, CellTextIsCollapsedAndHeadersMustBeFieldNames) {
    // The "TEXT Results" table gives the cell "Red Stars" with a single space between its words.
    Answer a = run("tables.html", xml_test::htmlOptions(1, "", "TEXT Results"));
    EXPECT_EQ(a.text, R"(People[0]={{City=""Oslo"";Team=""Red Stars"";};};R_READER_NUM_RECORDS=1;)");

    const std::string page = R"(<table><tr><td>Full name</td><td>x"=1;</td><td>ok</td></tr>
        <tr><td>a</td><td>b</td><td>c"";d</td></tr></table>)";
    std::string error, answer;
    XmlDocument doc = parseHtml(page, error);
    ASSERT_TRUE(doc);
    // Headers that are not field names, such as "Full name" and x"=1;, are dropped, so only the
    // "ok" column is kept. The quotes in its cell come out as the expected text shows.
    EXPECT_TRUE(writeHtmlAnswer(doc.get(), xml_test::htmlOptions(1, "", "", 1), answer, error));
    EXPECT_EQ(answer, R"(People[0]={{ok=""c"';d"";};};R_READER_NUM_RECORDS=1;)");
}

TEST(HtmlReader, ColumnIndex) {
    const std::vector<std::string> headers{"Name", "Age"};
    // An empty key gives column 0, and digits give that column even past the headers (7). Header
    // names must match case exactly ("age" gives 0). A number too large to fit gives size_t(-1).
    EXPECT_EQ(columnIndex("", headers), 0u);
    EXPECT_EQ(columnIndex("1", headers), 1u);
    EXPECT_EQ(columnIndex("7", headers), 7u);
    EXPECT_EQ(columnIndex("Age", headers), 1u);
    EXPECT_EQ(columnIndex("age", headers), 0u);
    EXPECT_EQ(columnIndex("99999999999999999999", headers), static_cast<std::size_t>(-1));
}

TEST(HtmlReader, FileSourceThroughTheHandler) {
    ReaderLogger log(".", {});
    HTMLHandler handler(log);
    ReaderOptions o = xml_test::htmlOptions(3, "Name");
    o.FILENAME = xml_test::dataPath("people.html");
    std::string answer, error;
    EXPECT_TRUE(handler.read(o, answer, error)) << error;
    EXPECT_EQ(answer, R"(People[0-1]=""Ann"",""Bob""; R_READER_NUM_RECORDS=2;)");

    o.FILENAME = xml_test::dataPath("missing.html");
    answer.clear();
    EXPECT_FALSE(handler.read(o, answer, error));
    // rfind at position 0 checks only that the error starts with this text, since more may follow
    // it.
    EXPECT_EQ(error.rfind("HTML: Failed to open URL \"" + o.FILENAME + "\"\n", 0), 0u) << error;
}

// ENCODING 2 gives header and cell texts in ISO-8859-1; the key that names a
// table row or a structure keeps the page's UTF-8.
TEST(HtmlReader, CellsAndHeadersFollowTheEncoding) {
    // A page written in UTF-8 with umlauts in a header and in both cells.
    const std::string page =
        "<table><tr><th>Name</th><th>St\u00e4dt</th></tr><tr><td>J\u00fcrgen</td><td>K\u00f6ln</td></tr></table>";
    struct Case {
        int mode;
        const char* want;
    } cases[] = {
        {0, "People[J\u00fcrgen]={{Name=\"\"J\374rgen\"\";St\344dt=\"\"K\366ln\"\";};};"},
        {2, "J\u00fcrgen={Name=\"\"J\374rgen\"\";St\344dt=\"\"K\366ln\"\";};\r\r\n"},
        {3, "People[0-0]=\"\"J\374rgen\"\"; R_READER_NUM_RECORDS=1;"},
        {4, "J\374rgen"},
    };
    // Each mode parses the page again and formats it with ENCODING 2.
    for (const Case& c : cases) {
        ReaderOptions o = xml_test::htmlOptions(c.mode, "Name");
        o.ENCODING = 2;
        Answer a;
        XmlDocument doc = parseHtml(page, a.error);
        ASSERT_TRUE(doc) << a.error;
        EXPECT_TRUE(writeHtmlAnswer(doc.get(), o, a.text, a.error)) << a.error;
        EXPECT_EQ(a.text, c.want) << c.mode;
    }
}
