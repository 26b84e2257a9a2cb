// A key that names nothing the records have, in scenes run by kestra-host:
// the JSON, XML and HTML readers say it as the SQL and workbook readers do,
// naming the key and listing what the records have, once while it repeats.
// Records that all lack the key fail the read (nothing would be written);
// some that lack it, and an HTML key that names no header (the first column
// names the rows then), are a notice.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AnswerCount.h"
#include "ReaderScene.h"
#include "test_support/host_process.h"

namespace fs = std::filesystem;

namespace {

struct Case {
    const char* reader;
    std::string params;
    std::string said;  // the reader's console line after its label
};

std::string json(const std::string& key, const std::string& file = "quotes.json") {
    return R"("queryMode": "JSON", "filename": ")" + file + R"(", "xpath": "quotes", "mode": 0, "key": ")" + key + "\"";
}

// The container that counts the answers of the case's reader.
std::string counter(const Case& c) { return std::string(c.reader) + "Answers"; }

TEST(ReaderKeyMessageScene, AKeyTheRecordsLackIsSaidOnceWithWhatTheyHave) {
    const fs::path work = fs::current_path();
    std::ofstream(work / "quotes.json")
        << R"({ "quotes": [ { "sym": "ACME", "price": 12.5 }, { "sym": "INIT", "price": 3 } ] })";
    std::ofstream(work / "mixed.json") << R"({ "quotes": [ { "sym": "ACME", "price": 12.5 }, { "price": 3 } ] })";
    std::ofstream(work / "quotes.xml")
        << R"(<quotes><q id="1"><sym>ACME</sym><price>12.5</price></q><q id="2"><sym>INIT</sym></q></quotes>)";
    std::ofstream(work / "quotes.html")
        << "<html><body><table><tr><th>sym</th><th>price</th></tr><tr><td>ACME</td><td>12.5</td></tr>"
           "</table></body></html>";
    const std::string html = R"("queryMode": 4, "filename": "quotes.html", "fromRow": "1", "mode": 0, "key": )";
    const Case cases[] = {
        {"JsonEmpty", json(""), R"(the read failed: ERROR: Key: none is set. The records' members: "sym", "price".)"},
        {"JsonOther", json("symbol"),
         R"(the read failed: ERROR: Key: "symbol" not found. The records' members: "sym", "price".)"},
        {"JsonCase", json("Sym"),
         R"(the read failed: ERROR: Key: "Sym" not found. The records' members: "sym", "price" )"
         R"((a key names its member exactly, letter case too).)"},
        {"JsonSome", json("sym", "mixed.json"), R"(1 of 2 records have no member "sym" and are not written.)"},
        {"XmlOther",
         R"("queryMode": "XML", "filename": "quotes.xml", "xpath": "/quotes/q", "mode": 0, "key": "symbol")",
         R"(the read failed: ERROR: Key: "symbol" not found. The records' members: "@id", "sym", "price".)"},
        {"XmlSome", R"("queryMode": "XML", "filename": "quotes.xml", "xpath": "/quotes/q", "mode": 0, "key": "price")",
         R"(1 of 2 rows give no key ("price" selects nothing in them) and are not written.)"},
        {"HtmlPast", html + R"("7")",
         R"(the read failed: ERROR: Key: "7" not found. The table's headers: "sym", "price".)"},
        {"HtmlOther", html + R"("symbol")",
         R"(the key "symbol" names no header, so the first column names the rows. The table's headers: "sym", )"
         R"("price".)"},
    };
    std::vector<std::string> readers;
    for (const Case& c : cases) {
        readers.push_back(reader_scene::readerContainer(c.reader, c.params, true, "0.2"));
        readers.push_back(reader_scene::answerCounter(c.reader + std::string("_READER_CONSOLE"), counter(c)));
    }
    std::ofstream(work / "keys.json") << reader_scene::sceneText("Test/Keys", readers);
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "keys.json", "--fps", "25", "--changes-only", "--plugins", FONTIS_PLUGIN_DIR},
        work.string());
    const auto said = [](const Case& c) {
        return "FeedReader on container \"" + std::string(c.reader) + "\": " + c.said + "\n";
    };
    for (const Case& c : cases) ASSERT_TRUE(host.waitFor(said(c), 120)) << said(c) << host.output;
    // Further reads of each say it no more.
    for (const Case& c : cases)
        ASSERT_TRUE(reader_scene::waitForMoreAnswers(host, 2, counter(c))) << counter(c) << host.output;
    for (const Case& c : cases) EXPECT_EQ(fontis_test::occurrences(host.output, said(c)), 1u) << said(c) << host.output;
    // With show_data the failure is in the console field too.
    EXPECT_NE(host.output.find(R"(JsonOther/Console: geometry TEXT.text: "" -> "JsonOther_READER_NUM_RECORDS=0;)"
                               R"(ERROR: Key: \"symbol\" not found.)"),
              std::string::npos)
        << host.output;
}

}  // namespace
