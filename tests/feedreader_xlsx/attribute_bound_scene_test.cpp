// Workbooks whose parts hold a start tag of far more attributes than the
// markup bound, read by Excel readers in a scene run by kestra-host: whichever
// part holds it (a sheet's cell, a shared string, the workbook's sheet list,
// the relationships) and whether they are namespace declarations, the read
// fails at once with the part and the reason, and a workbook within the bound
// reads as before in the same run.
#include <filesystem>
#include <string>
#include <vector>

#include "XlsxTestFiles.h"
#include "test_support/host_process.h"

using namespace xlsx_test;

namespace {

// ` a0="" a1="" ...`: 80,000 of them make a part of about 1 MB.
std::string attributes(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += " a" + std::to_string(i) + "=\"\"";
    return out;
}

// ` xmlns:p0="u" ...`: namespace declarations, attributes to the bound.
std::string declarations(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += " xmlns:p" + std::to_string(i) + "=\"u\"";
    return out;
}

// A container whose reader reads the workbook's Sheet1, and a child that
// shows how many records the read gave.
std::string reader(const std::string& container, const std::string& file) {
    return R"({ "name": ")" + container +
           R"(", "functions": [ { "plugin": "FeedReader", "params": { "queryMode": 0, "filename": ")" + file +
           R"(", "sheet": "Sheet1", "table": "T", "mode": 1, "varsPrefix": ")" + container +
           R"(_", "logLevel": 0, "autoLoad": true, "autoLoadInterval": 1.0 } } ],
      "children": [ { "name": "Count", "geometry": { "type": "TEXT", "params": { "text": "" } },
        "functions": [ { "plugin": "FeedText", "params": { "FieldName": ")" +
           container + R"(_READER_NUM_RECORDS" } } ] } ] })";
}

// The line the run printed that starts with `start`; empty when none.
std::string lineStarting(const std::string& output, const std::string& start) {
    const std::size_t at = output.find(start);
    if (at == std::string::npos) return "";
    return output.substr(at, output.find('\n', at) - at);
}

// Reads until the line that starts with `start` has ended.
bool wholeLine(fontis_test::HostProcess& host, const std::string& start) {
    const std::size_t at = host.output.find(start);
    return at != std::string::npos && host.waitFor("\n", 30, at);
}

}  // namespace

TEST(XlsxAttributeBoundScene, AStartTagPastTheBoundFailsTheReadWhicheverPartHoldsIt) {
    const std::string many = attributes(80000), declared = declarations(80000);
    struct Case {
        const char* container;
        std::string part;  // the part that holds the start tag
        std::string from;  // the text in the part the attributes go into
        const std::string& inserted;
    } cases[] = {
        {"Cell", "xl/worksheets/sheet1.xml", "<c r=\"A1\"", many},
        {"Strings", "xl/sharedStrings.xml", "<si", many},
        {"Book", "xl/workbook.xml", "<sheet ", many},
        {"Links", "xl/_rels/workbook.xml.rels", "<Relationship ", many},
        {"Package", "_rels/.rels", "<Relationship ", many},
        {"Namespaces", "xl/worksheets/sheet1.xml", "<worksheet ", declared},
    };
    std::string scene = R"({ "scene": "Feed/Bound", "containers": [ )";
    for (const Case& c : cases) {
        Parts parts = oneSheetWorkbook("<row><c r=\"A1\" t=\"s\"><v>0</v></c></row>", "<si><t>x</t></si>");
        bool placed = false;
        for (auto& [name, content] : parts) {
            if (name != c.part) continue;
            const std::size_t at = content.find(c.from);
            ASSERT_NE(at, std::string::npos) << c.container;
            content.insert(at + c.from.size() - (c.from.back() == ' ' ? 1 : 0), c.inserted);
            placed = true;
        }
        ASSERT_TRUE(placed) << c.container;
        ASSERT_TRUE(writeZip(std::string(c.container) + ".xlsx", parts));
        scene += reader(c.container, std::string(c.container) + ".xlsx") + ",\n";
    }
    ASSERT_TRUE(writeZip("Fine.xlsx", oneSheetWorkbook("<row><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
                                                       "<row><c r=\"A2\" t=\"s\"><v>1</v></c></row>",
                                                       "<si><t>head</t></si><si><t>fine</t></si>")));
    scene += reader("Fine", "Fine.xlsx") + " ] }";
    std::ofstream("bound.json") << scene;

    // The one worker reads the workbooks in turn: the run lasts until every
    // read has answered, however loaded the machine.
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "bound.json", "--fps", "25", "--plugins", FONTIS_PLUGIN_DIR});
    for (const Case& c : cases)
        EXPECT_TRUE(
            host.waitFor(std::string("FeedReader on container \"") + c.container + "\": the read failed: ", 120))
            << c.container;
    EXPECT_TRUE(host.waitFor("Fine/Count: geometry TEXT.text: \"\" -> \"1\"", 120));
    for (const Case& c : cases)
        EXPECT_TRUE(wholeLine(host, std::string("FeedReader on container \"") + c.container + "\": the read failed: "));
    const std::string& output = host.output;
    for (const Case& c : cases) {
        const std::string failed =
            lineStarting(output, std::string("FeedReader on container \"") + c.container + "\": the read failed: ");
        const std::string reason = "\\nError\\nThe sheet \"Sheet1\" of the workbook \"" + std::string(c.container) +
                                   ".xlsx\" in the working folder " + std::filesystem::current_path().string() +
                                   " cannot be read: malformed part " + c.part +
                                   ": an element holds more than 4096 attributes";
        EXPECT_NE(failed.find(reason), std::string::npos) << c.container << ": " << failed << "\n"
                                                          << output.substr(0, 4000);
    }
    EXPECT_EQ(output.find("container \"Fine\": the read failed"), std::string::npos) << output.substr(0, 4000);
    EXPECT_NE(output.find("Fine/Count: geometry TEXT.text: \"\" -> \"1\""), std::string::npos)
        << output.substr(0, 4000);
}

// The parts read for a sheet are one document to the bound on the pairs of
// attributes within elements: a workbook whose styles and sheet each hold
// half of it and one element more together fails its read, naming the sheet,
// where the sum passed the bound; one that holds half in each reads.
TEST(XlsxAttributeBoundScene, TheStylesAndTheSheetShareTheBoundOnPairsOfAttributes) {
    const int n = 4096;
    const int fit = (1 << 28) / (n * (n - 1) / 2);
    const std::string element = "<x" + attributes(n) + "/>";
    // `inStyles` and `inSheet` such elements right after the roots' start tags.
    const auto book = [&](const std::string& file, int inStyles, int inSheet) {
        Parts parts = oneSheetWorkbook(
            "<row><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
            "<row><c r=\"A2\" t=\"s\"><v>1</v></c></row>",
            "<si><t>head</t></si><si><t>fine</t></si>");
        for (auto& [name, content] : parts) {
            const int count = name == "xl/styles.xml" ? inStyles : name == "xl/worksheets/sheet1.xml" ? inSheet : 0;
            std::string elements;
            for (int i = 0; i < count; ++i) elements += element;
            content.insert(content.find('>', content.find('<', content.find("?>") + 2)) + 1, elements);
        }
        return writeZip(file, parts);
    };
    ASSERT_TRUE(book("Spread.xlsx", fit / 2, fit - fit / 2 + 1));
    ASSERT_TRUE(book("Within.xlsx", fit / 2, fit - fit / 2));
    std::ofstream("pairs.json") << R"({ "scene": "Feed/Pairs", "containers": [ )" << reader("Spread", "Spread.xlsx")
                                << ",\n"
                                << reader("Within", "Within.xlsx") << " ] }";

    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "pairs.json", "--fps", "25", "--plugins", FONTIS_PLUGIN_DIR});
    const std::string failed = "FeedReader on container \"Spread\": the read failed: ";
    EXPECT_TRUE(host.waitFor(failed, 120)) << host.output.substr(0, 4000);
    EXPECT_TRUE(host.waitFor("Within/Count: geometry TEXT.text: \"\" -> \"1\"", 120)) << host.output.substr(0, 4000);
    EXPECT_TRUE(wholeLine(host, failed));
    EXPECT_NE(lineStarting(host.output, failed)
                  .find(" cannot be read: malformed part xl/worksheets/sheet1.xml: its elements hold more than "
                        "268435456 pairs of attributes in all"),
              std::string::npos)
        << host.output.substr(0, 4000);
    EXPECT_EQ(host.output.find("container \"Within\": the read failed"), std::string::npos)
        << host.output.substr(0, 4000);
}
