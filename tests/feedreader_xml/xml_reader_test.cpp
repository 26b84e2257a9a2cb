// The XML reader over documents in memory and in the data folder: the five
// output shapes, the payload row form, namespaces, row ranges, empty and
// invalid selections, and names and values that must not run pool commands.
#include <gtest/gtest.h>

#include <filesystem>

#include "XmlTestSupport.h"
#include "common/ReaderLog.h"
#include "markup/XmlReader.h"

using namespace feedreader;
using xml_test::options;

namespace {

// Outcome of one parse-and-write pass. ok stays false when parsing fails, so error then holds only
// the parser's reason and text stays empty.
struct Answer {
    bool ok = false;
    std::string text, error;
};

// Writes the answer only if the document parsed. A parse failure returns ok false with the reason
// in error, so every test can compare ok, text and error the same way.
Answer run(const std::string& document, const ReaderOptions& o) {
    Answer a;
    XmlDocument doc = parseXml(document, a.error);
    if (!doc) return a;
    a.ok = writeXmlAnswer(doc.get(), o, a.text, a.error);
    return a;
}

// Read once at static initialization. The cases below expect two item rows, Ann aged 31 and Bob
// aged 28, each with name and age children in that order.
const std::string kPeople = xml_test::dataText("people.xml");

}  // namespace

// One document in every shape. Mode 0 keys each row by its name text. Mode 1 numbers the rows from
// 0 and adds the record count. Mode 2 repeats a bare structure. Mode 3 writes the selected values
// as one range. Mode 4 joins the plain texts with '|'. Mode 5 succeeds with empty text. Format 1
// writes the values unquoted, in the payload row form.
TEST(XmlReader, ThePeopleDocumentInEveryShape) {
    struct Case {
        const char* xpath;
        int mode, format;
        const char* want;
    } cases[] = {
        {"/list/item", 0, 0, R"(People[Ann]={{name=""Ann"";age=""31"";};};People[Bob]={{name=""Bob"";age=""28"";};};)"},
        {"/list/item", 1, 0,
         R"(People[0]={{name=""Ann"";age=""31"";};};People[1]={{name=""Bob"";age=""28"";};};R_READER_NUM_RECORDS=2;)"},
        {"/list/item", 2, 0, R"(People={name=""Ann"";age=""31"";};People={name=""Bob"";age=""28"";};)"},
        {"/list/item/name", 3, 0, R"(People[0-1]=""Ann"",""Bob""; R_READER_NUM_RECORDS=2;)"},
        {"/list/item/name", 4, 0, "Ann|Bob"},
        {"/list/item", 0, 1, R"(People[Ann]={{name=Ann;age=31;};};People[Bob]={{name=Bob;age=28;};};)"},
        {"/list/item", 5, 0, ""},
    };
    for (const Case& c : cases) {
        ReaderOptions o = options(c.xpath, c.mode);
        o.SRC_INFORMAT = c.format;
        // kPeople is parsed afresh for every case, so no case sees a document left by another.
        const Answer a = run(kPeople, o);
        EXPECT_TRUE(a.ok) << c.xpath << " " << c.mode << ": " << a.error;
        EXPECT_EQ(a.text, c.want) << c.xpath << " " << c.mode;
    }
}

// When TABLE is empty, mode 2 names each structure by its key value (Ann, Bob) instead of by the
// table name.
TEST(XmlReader, StructureNamedByKeyWhenTableIsEmpty) {
    ReaderOptions o = options("/list/item", 2);
    o.TABLE = "";
    EXPECT_EQ(run(kPeople, o).text, R"(Ann={name=""Ann"";age=""31"";};Bob={name=""Bob"";age=""28"";};)");
}

// FROM_ROW counts from 0 over the selected rows, and NUM_ROWS caps how many follow. The output
// numbering restarts at 0, so starting at row 1 gives Bob as People[0] with a count of 1. With two
// rows, a start of 2 or 7 fails with no error text.
TEST(XmlReader, RowRanges) {
    struct Case {
        int from, num;
        bool ok;
        const char* want;
    } cases[] = {
        {1, kAllRows, true, R"(People[0]={{name=""Bob"";age=""28"";};};R_READER_NUM_RECORDS=1;)"},
        {0, 1, true, R"(People[0]={{name=""Ann"";age=""31"";};};R_READER_NUM_RECORDS=1;)"},
        {2, kAllRows, false, ""},  // FROM_ROW equal to the count: false, nothing said
        {7, 1, false, ""},
    };
    for (const Case& c : cases) {
        ReaderOptions o = options("/list/item", 1);
        o.FROM_ROW = c.from;
        o.NUM_ROWS = c.num;
        const Answer a = run(kPeople, o);
        EXPECT_EQ(a.ok, c.ok) << c.from;
        EXPECT_EQ(a.text, c.want) << c.from;
        EXPECT_EQ(a.error, "") << c.from;
    }
    // Unlike a start past the end, a negative start is reported with its value in the message.
    ReaderOptions negative = options("/list/item", 1);
    negative.FROM_ROW = -1;
    const Answer a = run(kPeople, negative);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.error, "Invalid FROM_ROW -1.\n");
}

// A path that selects no node fails without any message, the same as a start row past the end.
TEST(XmlReader, EmptySelectionFailsWithoutText) {
    const Answer a = run(kPeople, options("/list/nothing", 1));
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.text, "");
    EXPECT_EQ(a.error, "");
}

// The prefix "No node set is fetched: " is 24 characters long. Only the prefix and a length past
// 25 are checked, because the evaluator's own reason follows it.
TEST(XmlReader, InvalidExpressionsAreReported) {
    Answer a = run(kPeople, options("/list/[", 1));
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.error.rfind("No node set is fetched: ", 0), 0u) << a.error;
    EXPECT_GT(a.error.size(), 25u);

    // The expression parses but gives a number, so it is refused as no node set rather than as a
    // syntax error.
    a = run(kPeople, options("count(/list/item)", 1));
    EXPECT_EQ(a.error, "No node set is fetched: the expression gives no node set\n");

    // The third argument of options is the KEY expression. Its syntax error is reported after an
    // "Error" line.
    a = run(kPeople, options("/list/item", 0, "name[["));
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.error.rfind("Error\nInvalid KEY expression \"name[[\"", 0), 0u) << a.error;
}

// In mode 0, a row whose KEY expression finds nothing (the second i has no k) is left out, and the
// other rows keep their document order.
TEST(XmlReader, RowsWithoutKeyAreSkipped) {
    const Answer a =
        run("<l><i><k>a</k><v>1</v></i><i><v>2</v></i><i><k>c</k><v>3</v></i></l>", options("/l/i", 0, "k"));
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.text, R"(People[a]={{k=""a"";v=""1"";};};People[c]={{k=""c"";v=""3"";};};)");
}

TEST(XmlReader, FieldNamesOfTextPrefixedAndCommentChildren) {
    // A text child takes its parent's name, a prefix is dropped, comments and
    // whitespace between elements give no field.
    const std::string doc = R"(<r xmlns:a="urn:a"><row>
        <!-- note --><a:price>5</a:price>
        <v>7</v></row><row>plain</row></r>)";
    // The namespace declaration on r gives no field, and mode 1 numbers the two rows 0 and 1.
    const Answer a = run(doc, options("/r/row", 1));
    EXPECT_EQ(a.text, R"(People[0]={{price=""5"";v=""7"";};};People[1]={{row=""plain"";};};R_READER_NUM_RECORDS=2;)");
}

// Prefixes in NAMESPACES need not match the document's, only the URIs. Items are separated by
// blanks, even several, and use single or double quotes.
TEST(XmlReader, NamespacesFromTheList) {
    const std::string doc = R"(<f:feed xmlns:f="urn:feed" xmlns="urn:default"><f:e><f:id>x</f:id></f:e><e/></f:feed>)";
    ReaderOptions o = options("/p:feed/p:e/p:id", 4);
    o.NAMESPACES = "xmlns:p='urn:feed'  xmlns:q=\"urn:default\"";
    EXPECT_EQ(run(doc, o).text, "x");
    o.XPATH = "/p:feed/q:e";
    // Format 1 with mode 4 writes the selected node as markup. The default-namespace e is reached
    // through q and printed as <e/>.
    o.TGT_OUTFORMAT = 1;
    EXPECT_EQ(run(doc, o).text, R"(<e/>)");

    // An unquoted value, an item without xmlns:, an unterminated quote and a prefix starting with
    // a digit are each refused, with the whole list echoed.
    for (const char* bad : {"xmlns:p=urn", "p='urn'", "xmlns:p='urn", "xmlns:1p='urn'"}) {
        o.NAMESPACES = bad;
        const Answer a = run(doc, o);
        EXPECT_FALSE(a.ok) << bad;
        EXPECT_EQ(a.error, "Invalid NAMESPACES list \"" + std::string(bad) + "\".\n");
    }
    o.NAMESPACES = "";
    o.XPATH = "/p:feed";
    EXPECT_FALSE(run(doc, o).ok);  // an unknown prefix is no node set
}

// A Namespaces item without a prefix binds nothing an XPath name can use: it
// is refused with the way that works, a prefix the list binds to that
// namespace already or one it does not use, put before each name of a path
// of plain names (a sketch from the root element for any other XPath).
TEST(XmlReader, ANamespaceWithoutAPrefixIsRefusedWithTheWayThatWorks) {
    const std::string doc = R"(<a xmlns="urn:a"><b id="1">x</b></a>)";
    const struct Case {
        const char *list, *xpath, *declared, *path;
    } cases[] = {
        {"xmlns='urn:a'", "/a/b", "xmlns:d='urn:a'", "/d:a/d:b"},
        {"xmlns:d='urn:x' xmlns='urn:a'", "//b/@id", "xmlns:d2='urn:a'", "//d2:b/@id"},
        {"xmlns='urn:a' xmlns:w='urn:a'", "/a/b[1]", "xmlns:w='urn:a'", "/w:a/..."},
        {"xmlns=\"urn:it's\"", "b", "xmlns:d=\"urn:it's\"", "d:b"},
    };
    // In the second case, d is already bound to urn:x, so the suggestion moves to d2. In the third
    // case, the list binds w to urn:a already, so w is offered. Because of the [1] predicate, the
    // path is only a sketch ending in "/...".
    for (const Case& c : cases) {
        ReaderOptions o = options(c.xpath, 4);
        o.NAMESPACES = c.list;
        const Answer a = run(doc, o);
        EXPECT_FALSE(a.ok) << c.list;
        // The refused item is cut from the list, from its "xmlns=" up to the next blank. For
        // example, "xmlns:d='urn:x' xmlns='urn:a'" names xmlns='urn:a'.
        const std::string item = std::string(c.list).substr(std::string(c.list).find("xmlns="));
        EXPECT_EQ(a.error, "Invalid NAMESPACES list \"" + std::string(c.list) +
                               "\": an XPath cannot use a namespace without a prefix (" +
                               item.substr(0, item.find(' ')) + "); bind a prefix to it in Namespaces (" + c.declared +
                               ") and put the prefix before each name in the XPath (" + c.path + ").\n");
    }
    // Once the namespace is bound to a prefix and every step uses that prefix, the same document
    // yields its text.
    ReaderOptions o = options("/w:a/w:b", 4);
    o.NAMESPACES = "xmlns:w='urn:a'";
    EXPECT_EQ(run(doc, o).text, "x");
}

// With format 1, each child value is its markup, wrapped in doubled quotes. Semicolons, braces and
// attribute quotes stay inside that value instead of ending it.
TEST(XmlReader, MarkupAndQuotesCannotEndTheValue) {
    const std::string doc = R"(<l><i><v>""5""</v><w a="1">x;y}</w></i></l>)";
    ReaderOptions o = options("/l/i", 1);
    o.TGT_OUTFORMAT = 1;
    const Answer a = run(doc, o);
    ASSERT_TRUE(a.ok) << a.error;
    // No double quote of the content follows another one.
    EXPECT_EQ(a.text, R"(People[0]={{v=""<v>"'5"'</v>"";w=""<w a="1">x;y}</w>"";};};R_READER_NUM_RECORDS=1;)")
        << a.text;
}

// writeXmlAnswer takes an optional callback that receives each key that cannot be a field name.
// The key "a;b=1" would read as a further assignment, so its row is dropped and reported. The row
// keyed "ok" is still written.
TEST(XmlReader, NamesAndKeysThatAreNoFieldNamesAreSkipped) {
    const std::string doc = R"(<l><i><k>a;b=1</k><v>1</v></i><i><k>ok</k><v>2</v></i></l>)";
    std::vector<std::string> skipped;
    XmlDocument parsed;
    std::string error, answer;
    parsed = parseXml(doc, error);
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(writeXmlAnswer(parsed.get(), options("/l/i", 0, "k"), answer, error,
                               [&](std::string_view n) { skipped.emplace_back(n); }));
    EXPECT_EQ(answer, R"(People[ok]={{k=""ok"";v=""2"";};};)");
    EXPECT_EQ(skipped, std::vector<std::string>{"a;b=1"});

    // Payload texts that are no plain words are quoted.
    ReaderOptions o = options("/l/i", 1);
    // In the payload form the same text is kept as a value but quoted, while plain words such as
    // ok and 2 stay bare.
    o.SRC_INFORMAT = 1;
    // answer is cleared so the second check sees only this pass's text.
    answer.clear();
    EXPECT_TRUE(writeXmlAnswer(parsed.get(), o, answer, error));
    EXPECT_EQ(answer, R"(People[0]={{k=""a;b=1"";v=1;};};People[1]={{k=ok;v=2;};};R_READER_NUM_RECORDS=2;)");
}

// TABLE and VARSPREFIX must be plain names. A semicolon or a blank makes the read fail, with the
// offending value quoted in the message.
TEST(XmlReader, TargetNamesMustBePaths) {
    ReaderOptions o = options("/list/item", 1);
    o.TABLE = "People;x=1";
    Answer a = run(kPeople, o);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.error, "Invalid table name \"People;x=1\".\n");
    o = options("/list/item", 1);
    o.VARSPREFIX = "a b";
    EXPECT_EQ(run(kPeople, o).error, "Invalid return variables prefix \"a b\".\n");
}

// The internal entity e yields nothing instead of its replacement text. The external entity x is
// neither fetched nor expanded, so w comes out empty.
TEST(XmlReader, EntitiesAreNeitherExpandedNorLoaded) {
    const std::string doc = R"(<?xml version="1.0"?>
<!DOCTYPE l [<!ENTITY e "EXPANDED"><!ENTITY x SYSTEM "file:///etc/passwd">]>
<l><i><v>a&e;b</v><w>&x;</w></i></l>)";
    const Answer a = run(doc, options("/l/i", 1));
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_EQ(a.text, R"(People[0]={{v=""ab"";w="""";};};R_READER_NUM_RECORDS=1;)");
}

// The parser's reason starts with "line ". An empty input is refused too, and its reason is not
// checked.
TEST(XmlReader, NonXmlIsRefusedWithTheParserReason) {
    std::string reason;
    EXPECT_FALSE(parseXml("<html><body>oops", reason));
    EXPECT_EQ(reason.rfind("line ", 0), 0u) << reason;
    EXPECT_FALSE(parseXml("", reason));
}

TEST(XmlReader, OddRowsFromXPath) {
    // Attributes, namespace nodes, text and the document itself as rows.
    const std::string doc = R"(<r xmlns:a="urn:a"><i id="7">t</i></r>)";
    // Attributes become one field named after themselves. Namespace and text nodes give an empty
    // field set. The document node, in the payload form, nests the root element's children.
    struct Case {
        const char* xpath;
        int format;
        const char* want;
    } cases[] = {
        {"//@id", 0, R"(People[0]={{id=""7"";};};R_READER_NUM_RECORDS=1;)"},
        {"/r/namespace::a", 0, R"(People[0]={{};};R_READER_NUM_RECORDS=1;)"},
        {"/r/namespace::a", 1, R"(People[0]={{};};R_READER_NUM_RECORDS=1;)"},
        {"/r/i/text()", 0, R"(People[0]={{};};R_READER_NUM_RECORDS=1;)"},
        {"/", 1, R"(People[0]={{r={i=t;};};};R_READER_NUM_RECORDS=1;)"},
    };
    for (const Case& c : cases) {
        ReaderOptions o = options(c.xpath, 1);
        o.SRC_INFORMAT = c.format;
        const Answer a = run(doc, o);
        EXPECT_TRUE(a.ok) << c.xpath << a.error;
        EXPECT_EQ(a.text, c.want) << c.xpath;
    }
    // Mode 4 writes a namespace node as its URI.
    ReaderOptions o = options("/r/namespace::a", 4);
    EXPECT_EQ(run(doc, o).text, "urn:a");
}

// read loads FILENAME from disk and then writes rows through the same paths as run. A missing file
// yields a load message starting with its path, and a malformed file carries the parser's line
// reason.
TEST(XmlReader, FileSourceThroughTheHandler) {
    ReaderLogger log(".", {});
    XMLHandler handler(log);
    ReaderOptions o = options("/list/item", 0);
    o.FILENAME = xml_test::dataPath("people.xml");
    std::string answer, error;
    EXPECT_TRUE(handler.read(o, answer, error)) << error;
    EXPECT_EQ(answer, R"(People[Ann]={{name=""Ann"";age=""31"";};};People[Bob]={{name=""Bob"";age=""28"";};};)");

    // A payload-form file is not converted, but its rows are written in the payload form.
    o = options("/payload/field", 1);
    o.FILENAME = xml_test::dataPath("payload.xml");
    o.SRC_INFORMAT = 1;
    answer.clear();
    EXPECT_TRUE(handler.read(o, answer, error)) << error;
    EXPECT_EQ(
        answer,
        R"(People[0]={{value=3;};};People[1]={{field={value=Red;};field={value=Blue;};};};R_READER_NUM_RECORDS=2;)");

    o.FILENAME = xml_test::dataPath("missing.xml");
    answer.clear();
    error.clear();
    EXPECT_FALSE(handler.read(o, answer, error));
    EXPECT_EQ(error.rfind("Failed to load DOM from " + o.FILENAME + ".\n", 0), 0u) << error;

    o.FILENAME = xml_test::dataPath("broken.xml");
    error.clear();
    EXPECT_FALSE(handler.read(o, answer, error));
    EXPECT_NE(error.find("line "), std::string::npos) << error;
}

// The handler and logger live in an inner block, so both are gone before the log file is read.
TEST(XmlReader, StepsAreLogged) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::current_path() / "xml_log";
    // The folder is removed first, so a log from an earlier run cannot satisfy the search.
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::string path;
    {
        ReaderLogger log(folder.string(), {});
        XMLHandler handler(log);
        ReaderOptions o = options("/list/[", 1);
        o.FILENAME = xml_test::dataPath("people.xml");
        std::string answer, error;
        EXPECT_FALSE(handler.read(o, answer, error));
        path = log.currentPath();
    }
    const std::string text = xml_test::fileText(path);
    std::size_t at = 0;
    for (const char* line : {"DEBUG: \t\t\tXML: ", "DEBUG: \t\t\tBefore CreateInstance", "DEBUG: \t\t\tBefore load",
                             "DEBUG: \t\t\tBefore selectNodes()", "DEBUG: \t\t\tCleanup success=0"}) {
        const std::size_t found = text.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << "\n" << text;
        // Each search starts at the previous match, so the steps must appear in the listed order.
        // "Cleanup success=0" marks the failed read.
        if (found != std::string::npos) at = found;
    }
}

// ENCODING 2 gives values (markup included) and keys in ISO-8859-1; field
// names and the payload form keep the document's UTF-8.
TEST(XmlReader, ValuesAndKeysFollowTheEncoding) {
    const std::string document = "<list><item><name>J\u00fcrgen</name><st\u00e4dt>K\u00f6ln</st\u00e4dt></item></list>";
    struct Case {
        int mode, format, encoding;
        const char* want;
    } cases[] = {
        {0, 0, 2, "People[J\374rgen]={{name=\"\"J\374rgen\"\";st\u00e4dt=\"\"K\366ln\"\";};};"},
        {0, 0, 0, "People[J\u00fcrgen]={{name=\"\"J\u00fcrgen\"\";st\u00e4dt=\"\"K\u00f6ln\"\";};};"},
        // Markup is a value: its element names are converted with it.
        {3, 1, 2,
         "People[0-0]=\"\"<item><name>J\374rgen</name><st\344dt>K\366ln</st\344dt></item>\"\"; "
         "R_READER_NUM_RECORDS=1;"},
        {4, 0, 2, "J\374rgenK\366ln"},
    };
    // \374, \366 and \344 are the single ISO-8859-1 bytes for ü, ö and ä. With ENCODING 0, the
    // UTF-8 text passes through unchanged.
    for (const Case& c : cases) {
        ReaderOptions o = options("/list/item", c.mode);
        o.TGT_OUTFORMAT = c.format;
        o.ENCODING = c.encoding;
        const Answer a = run(document, o);
        EXPECT_TRUE(a.ok) << a.error;
        EXPECT_EQ(a.text, c.want) << c.mode << " " << c.encoding;
    }
    // With ENCODING 2, the payload form keeps ü as its two UTF-8 bytes.
    ReaderOptions payload = options("/payload", 2);
    payload.SRC_INFORMAT = 1;
    payload.ENCODING = 2;
    EXPECT_EQ(run("<payload><name>J\u00fcrgen</name></payload>", payload).text, "People={name=J\u00fcrgen;};");
}
