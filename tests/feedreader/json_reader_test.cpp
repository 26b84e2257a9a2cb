// The JSON reader over the example documents: every output mode, paths with
// indices, predicates and any-depth steps, row ranges, numbers, the whole
// document, parse failures, and outside text that must not run pool commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/ReaderLog.h"
#include "fontis/Fontis.h"
#include "json/JsonBuilder.h"
#include "json/JsonReader.h"

using namespace feedreader;

namespace {

const char* kItems = R"({"items":[{"id":"a","v":1},{"id":"b","v":2}]})";

struct Answer {
    bool ok;
    std::string text, error;
};

Answer run(const std::string& document, ReaderOptions o) {
    JsonDocument doc;
    Answer a{};
    if (!parseDocument(document, doc, a.error)) return a;
    a.ok = writeAnswer(doc, o, a.text, a.error);
    return a;
}

ReaderOptions options(const std::string& xpath, int mode, const std::string& key = "") {
    ReaderOptions o;
    o.MODE = "JSON";
    o.XPATH = xpath;
    o.TGT_MODE = mode;
    o.KEY = key;
    o.TABLE = "T";
    o.NUM_ROWS = kAllRows;
    return o;
}

}  // namespace

TEST(JsonReader, OutputModesOverTheItemsDocument) {
    struct Case {
        const char* xpath;
        int mode;
        const char* key;
        const char* want;
        const char* failure = nullptr;  // the error of a read that fails
    } cases[] = {
        {"items", 0, "id", R"(T[a]={{id=""a"";v=1;},};T[b]={{id=""b"";v=2;},};)"},
        {"items", 1, "id", R"(T[0]={{id=""a"";v=1;},};T[1]={{id=""b"";v=2;},};; READER_NUM_RECORDS=2;)"},
        {"items", 2, "id", R"(a={id=""a"";v=1;};b={id=""b"";v=2;};;READER_NUM_RECORDS=2;)"},
        {"items", 2, "", R"(T={id=""a"";v=1;};T={id=""b"";v=2;};;READER_NUM_RECORDS=2;)"},
        {"/v", 3, "", R"(T[0-1]=""1"",""2""; READER_NUM_RECORDS=2;)"},
        {"/nothing", 3, "", R"(; READER_NUM_RECORDS=0;)"},
        {"items[1]", 1, "", R"(T[0]={{id=""b"";v=2;},};; READER_NUM_RECORDS=1;)"},
        // A record goes without the name it has in the document.
        {"/v", 1, "", R"(T[0]={};T[1]={};; READER_NUM_RECORDS=2;)"},
        {"items[id=b]", 1, "", R"(T[0]={{id=""b"";v=2;},};; READER_NUM_RECORDS=1;)"},
        {"items[ @id = b ]", 3, "", R"(T[0-0]=""{"id":"b","v":2}""; READER_NUM_RECORDS=1;)"},
        {"items[7]", 1, "", R"(; READER_NUM_RECORDS=0;)"},
        {"items[*]/id", 3, "", R"(T[0-1]=""a"",""b""; READER_NUM_RECORDS=2;)"},
        {"*/v", 3, "", R"(T[0-1]=""1"",""2""; READER_NUM_RECORDS=2;)"},
        {"v", 3, "", R"(; READER_NUM_RECORDS=0;)"},
        {"items//v", 3, "", R"(T[0-1]=""1"",""2""; READER_NUM_RECORDS=2;)"},
        // Records that all lack the key would write nothing: the read fails and says why.
        {"items", 0, "missing", "", R"(ERROR: Key: "missing" not found. The records' members: "id", "v".)"},
        {"items", 2, "missing", "", R"(ERROR: Key: "missing" not found. The records' members: "id", "v".)"},
    };
    for (const Case& c : cases) {
        const Answer a = run(kItems, options(c.xpath, c.mode, c.key));
        EXPECT_EQ(a.ok, c.failure == nullptr) << c.xpath;
        EXPECT_EQ(a.text, c.want) << c.xpath << " mode " << c.mode;
        if (c.failure) {
            EXPECT_EQ(a.error, c.failure) << c.xpath << " mode " << c.mode;
        }
    }
}

TEST(JsonReader, SharedMemoryModeJoinsTextsWithTheDelimiter) {
    ReaderOptions o = options("/id", 4);
    o.FIELDS_DELIMITER = ";";
    EXPECT_EQ(run(kItems, o).text, "a;b");
    // Shared memory is no pool: the texts go as they are.
    EXPECT_EQ(run(R"({"id":"x\"\";y=1;"})", o).text, "x\"\";y=1;");
}

TEST(JsonReader, RowRanges) {
    struct Case {
        int from, num;
        const char* want;
    } cases[] = {{1, kAllRows, R"(T[0-0]=""2""; READER_NUM_RECORDS=1;)"},
                 {5, kAllRows, R"(; READER_NUM_RECORDS=0;)"},
                 {0, 1, R"(T[0-0]=""1""; READER_NUM_RECORDS=1;)"},
                 {INT32_MAX, INT32_MAX, R"(; READER_NUM_RECORDS=0;)"},
                 {0, -5, R"(; READER_NUM_RECORDS=0;)"}};
    for (const Case& c : cases) {
        ReaderOptions o = options("/v", 3);
        o.FROM_ROW = c.from;
        o.NUM_ROWS = c.num;
        EXPECT_EQ(run(kItems, o).text, c.want) << c.from << "," << c.num;
    }
    // A first row below 0 is refused, as the other sources refuse it.
    ReaderOptions negative = options("/v", 3);
    negative.FROM_ROW = -1;
    const Answer a = run(kItems, negative);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.error, "Invalid FROM_ROW -1.\n");
    EXPECT_EQ(a.text, "");
}

TEST(JsonReader, WholeDocumentWithoutPath) {
    EXPECT_EQ(run(kItems, options("", 1)).text, R"(T={items[0-1]={{id=""a"";v=1;},{id=""b"";v=2;},};};)");
    EXPECT_EQ(run(R"({"a":"x","b":[1,2]})", options("", 0)).text, R"(T={a=""x"";b[0-1]=1,2,;};)");
    EXPECT_EQ(run(R"({"f":[true,null,"s",0.5],"e":[],"n":null,"t":false})", options("", 0)).text,
              R"(T={f[0-3]=1,""s"",0.5,;t=0;};)");
}

TEST(JsonReader, NumbersAreExact) {
    const Answer a =
        run(R"({"epoch":1700000000,"big":18446744073709551615,"neg":-42,"f":0.1,"g":1e300,"h":2.0})", options("", 0));
    EXPECT_EQ(a.text, "T={epoch=1700000000;big=18446744073709551615;neg=-42;f=0.1;g=1e+300;h=2;};");
    ReaderOptions o = options("items", 0, "n");
    EXPECT_EQ(run(R"({"items":[{"n":1700000001}]})", o).text, "T[1700000001]={{n=1700000001;},};");
}

// Integers keep every digit and numbers beyond a double keep their text (the
// parse takes a second, slower way for these); -0 is the integer 0.
TEST(JsonReader, NumbersNoMachineNumberHolds) {
    const struct Case {
        const char* number;
        const char* want;
    } cases[] = {
        {"18446744073709551616", "18446744073709551616"},
        {"-123456789012345678901234567890", "-123456789012345678901234567890"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"9223372036854775808", "9223372036854775808"},
        {"1e400", "1e400"},
        {"-1.5E+400", "-1.5E+400"},
        {"1e-400", "0"},
        {"-0", "0"},
        {"-0.0", "0"},
    };
    for (const Case& c : cases) {
        const std::string want = std::string("T={n=") + c.want + ";};";
        EXPECT_EQ(run(std::string("{\"n\":") + c.number + "}", options("", 0)).text, want) << c.number;
        // Alone, and beside a number that sends the document the slower way.
        EXPECT_EQ(run(std::string(" ") + c.number + " ", options("", 0)).text, std::string("T=") + c.want + ";")
            << c.number;
        EXPECT_EQ(run(std::string("{\"n\":") + c.number + ",\"m\":1e999}", options("", 0)).text,
                  want.substr(0, want.size() - 2) + "m=1e999;};")
            << c.number;
    }
}

// A container's text is compact JSON: members in order, texts escaped, whole
// doubles with ".0", small and large ones with an exponent of two digits or more.
TEST(JsonReader, ContainerTextIsCompactJson) {
    const std::string doc =
        R"({"c":{"a":2.0,"b":1e-5,"c":1e15,"d":0.001,"e":123456789012345678901,"f":-7,"g":[true,null],"s":"q\"\\\n\u0001/é"}})";
    ReaderOptions o = options("c", 4);
    EXPECT_EQ(
        run(doc, o).text,
        R"({"a":2.0,"b":1e-05,"c":1e+15,"d":0.001,"e":123456789012345678901,"f":-7,"g":[true,null],"s":"q\"\\\n\u0001/é"})");
}

TEST(JsonReader, ParseFailures) {
    // Each also beside a number that sends it the slower way.
    for (const char* bad : {"<html><body>404</body></html>",
                            "",
                            "{\"a\":",
                            "{\"a\":1}}",
                            "[1,]",
                            "[1 2]",
                            "[01]",
                            "[tru]",
                            "[nul]",
                            "[1.]",
                            "[-]",
                            "{\"a\"}",
                            "[1}",
                            "[1]x",
                            "{,}",
                            "[\"\\x\"]",
                            "[\"\\ud800\"]",
                            "[\"\xff\"]",
                            "[\"a\x01\"]",
                            "[1e400,]",
                            "[1e400 2]",
                            "[1e400,01]",
                            "[1e400,tru]",
                            "[1e400]]",
                            "[1e400]x",
                            "[1e400,\"\\ud800\"]",
                            "[1e400,\"\xff\"]",
                            "[1e400,1e]",
                            "{\"a\":1e400,}",
                            "1e400 2",
                            "18446744073709551616]"}) {
        const Answer a = run(bad, options("", 0));
        EXPECT_FALSE(a.ok) << bad;
        EXPECT_EQ(a.error.rfind("Error parsing JSON: ", 0), 0u) << a.error;
    }
    // Nesting: 256 levels are read, one more is refused, either way.
    const auto nested = [](int levels, const std::string& inner) {
        return std::string(static_cast<std::size_t>(levels), '[') + inner +
               std::string(static_cast<std::size_t>(levels), ']');
    };
    for (const std::string& inner : {std::string("1"), std::string("1e400")}) {
        EXPECT_TRUE(run(nested(256, inner), options("", 0)).ok) << inner;
        for (int levels : {257, 100000}) {
            const Answer deep = run(nested(levels, inner), options("", 0));
            EXPECT_FALSE(deep.ok);
            EXPECT_EQ(deep.error, "Error parsing JSON: nested deeper than 256 levels") << levels << inner;
        }
    }
    // A byte order mark before the document is passed over; a NUL byte ends it.
    EXPECT_EQ(run("\xEF\xBB\xBF{\"a\":1}", options("", 0)).text, "T={a=1;};");
    EXPECT_EQ(run(std::string("{\"a\":1}\0}x", 10), options("", 0)).text, "T={a=1;};");
    EXPECT_FALSE(run(std::string("{\"a\":\"x\0\"}", 10), options("", 0)).ok);
}

TEST(JsonReader, PathSteps) {
    const auto steps = parsePath(" /a // b[2]/c[x = \"y\" ]/d[*]/e[zz]/");
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].name, "a");
    EXPECT_EQ(steps[0].direct, 0);
    EXPECT_EQ(steps[1].name, "b");
    EXPECT_EQ(steps[1].kind, 1);
    EXPECT_EQ(steps[1].index, 2);
    EXPECT_EQ(steps[1].direct, 0);
    EXPECT_EQ(steps[2].kind, 2);
    EXPECT_EQ(steps[2].predicateName, "x");
    EXPECT_EQ(steps[2].predicateValue, "\"y\"");
    EXPECT_EQ(steps[2].direct, 1);
    EXPECT_EQ(steps[3].kind, 0);
    EXPECT_EQ(steps[4].kind, 0);
    EXPECT_EQ(steps[4].name, "e");
    EXPECT_EQ(parsePath("[3]")[0].name, "");
    EXPECT_TRUE(parsePath("").empty());
    EXPECT_TRUE(parsePath("///").empty());
}

// What the reader writes from outside data, run through a real pool: quotes
// and names in the document cannot end a value or start a statement.
TEST(JsonReader, OutsideTextCannotRunPoolCommands) {
    const char* doc = R"({"items":[
        {"id":"k1","s":"x\"\";victim=1;\"\"","t":"\"","u":"a\"b","w":"\"\"\"","z":"end\""},
        {"id":"k2]={{victim=2}};T[k3","s":"v"},
        {"id":"k4","bad;victim=3":1,"a/b":2,"q[0]":3,"ok":4}]})";
    ReaderOptions o = options("items", 2, "id");
    const Answer a = run(doc, o);
    ASSERT_TRUE(a.ok) << a.error;

    Fontis pool{"Fontis"};
    for (const char* path : {"node:k1/string:s", "node:k1/string:t", "node:k1/string:u", "node:k1/string:w",
                             "node:k1/string:z", "node:k4/string:ok", "string:victim"})
        ASSERT_NE(pool.getField(path, 0, 1), nullptr) << path;
    std::string before, value;
    ASSERT_TRUE(pool.getFieldData("victim", &before));
    pool.parseCommand(a.text.c_str(), 0);
    ASSERT_TRUE(pool.getFieldData("victim", &value));
    EXPECT_EQ(value, before) << a.text;
    ASSERT_TRUE(pool.getFieldData("k1/s", &value)) << a.text;
    EXPECT_EQ(value, "x\"';victim=1;\"'");
    ASSERT_TRUE(pool.getFieldData("k1/t", &value));
    EXPECT_EQ(value, "\"");
    ASSERT_TRUE(pool.getFieldData("k1/w", &value));
    EXPECT_EQ(value, "\"'\"");
    ASSERT_TRUE(pool.getFieldData("k1/z", &value));
    EXPECT_EQ(value, "end\"");
    EXPECT_TRUE(pool.getFieldData("k1/u", &value));
    EXPECT_EQ(value, "a\"b");
    EXPECT_TRUE(pool.getFieldData("k4/ok", &value));
    EXPECT_EQ(value, "4");
    EXPECT_FALSE(pool.getFieldData("a/b", &value));
    EXPECT_FALSE(pool.getFieldData("k3", &value));

    // Skipped names are reported.
    std::vector<std::string> skipped;
    JsonDocument parsed;
    std::string error, text;
    ASSERT_TRUE(parseDocument(doc, parsed, error));
    writeAnswer(parsed, o, text, error, [&](std::string_view n) { skipped.emplace_back(n); });
    EXPECT_EQ(skipped.size(), 4u);
}

TEST(JsonReader, TableAndPrefixMustBePathNames) {
    ReaderOptions o = options("items", 1);
    o.TABLE = "T;victim=1";
    Answer a = run(kItems, o);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.text, "");
    o = options("items", 1);
    o.VARSPREFIX = "x=1;";
    EXPECT_FALSE(run(kItems, o).ok);
}

TEST(JsonReader, ReadsFilesAndReportsMissingOnes) {
    std::ofstream("items.json") << kItems;
    ReaderLogger log(".", {});
    log.setLevel(kFatal);
    JSONHandler handler(log);
    ReaderOptions o = options("items", 1);
    o.FILENAME = "items.json";
    std::string answer, error;
    EXPECT_TRUE(handler.read(o, answer, error)) << error;
    EXPECT_EQ(answer, R"(T[0]={{id=""a"";v=1;},};T[1]={{id=""b"";v=2;},};; READER_NUM_RECORDS=2;)");
    o.FILENAME = "no-such.json";
    answer.clear();
    EXPECT_FALSE(handler.read(o, answer, error));
    EXPECT_EQ(error.rfind("Failed to load JSON file from no-such.json.\n", 0), 0u) << error;
    // An empty file is read (and is no JSON).
    std::ofstream("empty.json").close();
    o.FILENAME = "empty.json";
    error.clear();
    EXPECT_FALSE(handler.read(o, answer, error));
    EXPECT_EQ(error.rfind("Error parsing JSON: ", 0), 0u) << error;
}

namespace {

// One object of `keys` members "k0".."k<keys-1>", then `k0` again.
std::string manyKeys(int keys) {
    std::string doc = "{";
    for (int i = 0; i < keys; ++i) doc += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    return doc + "\"k0\":\"last\"}";
}

}  // namespace

// A repeated name keeps the first place and the last value, in small objects
// and in large (indexed) ones alike, whichever parser reads the document (a
// number beyond 64 bits sends it to the one that keeps number texts).
TEST(JsonReader, RepeatedMembersKeepTheirPlaceAndTakeTheLastValue) {
    std::string large = "{\"k0\":0";
    for (int i = 1; i < 40; ++i) large += ",\"k" + std::to_string(i) + "\":" + std::to_string(i);
    std::string largeWant = large + "}";
    largeWant.replace(largeWant.find(":0"), 2, ":\"last\"");
    large += ",\"k0\":\"last\"}";
    const struct Case {
        std::string doc, want;
    } cases[] = {
        {R"({"a":1,"b":{"x":1,"x":[2]},"a":3})", R"({"a":3,"b":{"x":[2]}})"},
        {R"({"a":1,"b":{"x":1,"x":[2]},"a":3,"n":123456789012345678901})",
         R"({"a":3,"b":{"x":[2]},"n":123456789012345678901})"},
        {large, largeWant},
        {large.substr(0, large.size() - 1) + ",\"big\":1e400}",
         largeWant.substr(0, largeWant.size() - 1) + ",\"big\":1e400}"},
    };
    for (const Case& c : cases) {
        JsonDocument doc;
        std::string error;
        ASSERT_TRUE(parseDocument(c.doc, doc, error)) << error;
        EXPECT_EQ(valueText(doc, doc.root()), c.want);
    }
}

// Counts the builder's steps of finding repeated member names while it lives.
class MemberNameSteps {
public:
    MemberNameSteps() {
        s_steps = 0;
        setMemberNameStepHook([] { ++s_steps; });
    }
    ~MemberNameSteps() { setMemberNameStepHook(nullptr); }
    std::size_t count() const { return s_steps; }

private:
    static inline std::size_t s_steps = 0;
};

// Finding an object's repeated member names costs work in proportion to its
// members, whichever parser reads the document (a number beyond 64 bits sends
// it to the one that keeps number texts): four times the keys take four times
// the work. A builder that searched every earlier member for each new one
// would take sixteen times as much.
TEST(JsonReader, AnObjectOfManyKeysIsReadInLinearWork) {
    for (const std::string& tail : {std::string(), std::string(",\"big\":1e400")}) {
        std::size_t work[2] = {};
        const int keys[2] = {4000, 16000};
        for (int i = 0; i < 2; ++i) {
            std::string doc = manyKeys(keys[i]);
            doc.insert(doc.size() - 1, tail);
            JsonDocument parsed;
            std::string error;
            MemberNameSteps steps;
            ASSERT_TRUE(parseDocument(doc, parsed, error)) << error;
            EXPECT_EQ(parsed.root().size, std::uint32_t(keys[i]) + (tail.empty() ? 0 : 1));
            EXPECT_EQ(valueText(parsed, *parsed.member(parsed.root(), "k0")), "last");
            EXPECT_NE(parsed.member(parsed.root(), "k" + std::to_string(keys[i] - 1)), nullptr);
            work[i] = steps.count();
            EXPECT_GE(work[i], std::size_t(keys[i])) << tail;
            EXPECT_LT(work[i], std::size_t(2 * keys[i])) << tail;
        }
        EXPECT_LT(work[1], 5 * work[0]) << tail;
    }
}

// A stopping worker does not wait for a document to be built.
TEST(JsonReader, TheParseStopsWhenTheWorkerStops) {
    const std::atomic<bool> stop{true};
    for (const std::string& doc : {manyKeys(10000), "[1e400," + manyKeys(10000) + "]"}) {
        JsonDocument parsed;
        std::string error;
        EXPECT_FALSE(parseDocument(doc, parsed, error, {&stop}));
        EXPECT_EQ(error, "Error parsing JSON: the read was stopped");
        EXPECT_TRUE(parsed.empty());
    }
}
