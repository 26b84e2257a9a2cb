// Workbooks whose parts hold a start tag of far more attributes than the
// markup bound, read by Excel readers in a scene run by kestra-host: whichever
// part holds it (a sheet's cell, a shared string, the workbook's sheet list,
// the relationships), the read fails at once with the part and the reason,
// and a workbook within the bound reads as before in the same run.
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

}  // namespace

TEST(XlsxAttributeBoundScene, AStartTagPastTheBoundFailsTheReadWhicheverPartHoldsIt) {
    const std::string many = attributes(80000);
    struct Case {
        const char* container;
        std::string part;  // the part that holds the start tag
        std::string from;  // the text in the part the attributes go into
    } cases[] = {
        {"Cell", "xl/worksheets/sheet1.xml", "<c r=\"A1\""},
        {"Strings", "xl/sharedStrings.xml", "<si"},
        {"Book", "xl/workbook.xml", "<sheet "},
        {"Links", "xl/_rels/workbook.xml.rels", "<Relationship "},
        {"Package", "_rels/.rels", "<Relationship "},
    };
    std::string scene = R"({ "scene": "Feed/Bound", "containers": [ )";
    for (const Case& c : cases) {
        Parts parts = oneSheetWorkbook("<row><c r=\"A1\" t=\"s\"><v>0</v></c></row>", "<si><t>x</t></si>");
        bool placed = false;
        for (auto& [name, content] : parts) {
            if (name != c.part) continue;
            const std::size_t at = content.find(c.from);
            ASSERT_NE(at, std::string::npos) << c.container;
            content.insert(at + c.from.size() - (c.from.back() == ' ' ? 1 : 0), many);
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
    host.readFor(300);
    const std::string& output = host.output;
    for (const Case& c : cases) {
        const std::string failed =
            lineStarting(output, std::string("FeedReader on container \"") + c.container + "\": the read failed: ");
        const std::string reason = "\\nmalformed part " + c.part + ": an element holds more than 4096 attributes";
        EXPECT_NE(failed.find(reason), std::string::npos) << c.container << ": " << failed << "\n"
                                                          << output.substr(0, 4000);
    }
    EXPECT_EQ(output.find("container \"Fine\": the read failed"), std::string::npos) << output.substr(0, 4000);
    EXPECT_NE(output.find("Fine/Count: geometry TEXT.text: \"\" -> \"1\""), std::string::npos)
        << output.substr(0, 4000);
}
