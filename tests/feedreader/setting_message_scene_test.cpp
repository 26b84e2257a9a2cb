// Settings that choose nothing, in a scene run by kestra-host: the reader's
// failure says what the setting must look like. An HTML Table/Sheet that is
// none of the ways of choosing a table is told them; a Driver that names no
// installed ODBC driver is answered with those the ODBC set-up lists.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ReaderScene.h"
#include "ReaderSceneRun.h"

namespace fs = std::filesystem;

namespace {

std::string html(const std::string& sheet) {
    return R"("queryMode": 4, "filename": "quotes.html", "mode": 0, "sheet": ")" + sheet + "\"";
}

}  // namespace

TEST(ReaderSettingMessageScene, ASettingThatChoosesNothingSaysWhatItMustLookLike) {
    const fs::path work = fs::current_path();
    std::ofstream(work / "quotes.html")
        << "<html><body><p>Noon readings</p><table><tr><th>sym</th><th>price</th></tr><tr><td>ACME</td>"
           "<td>12.5</td></tr></table></body></html>";
    const std::string forms =
        R"(" chooses the table as "ID <id>", "CLASS <class>" or "TEXT <words near it>"; empty, the first table )"
        R"(of the page))";
    const struct {
        const char* reader;
        std::string params, said;
    } cases[] = {
        {"Number", html("3"), R"(HTML: Could not find any TABLE close to text "" (Table/Sheet "3)" + forms},
        {"NoWord", html("TEXT"), R"(HTML: Could not find any TABLE close to text "" (Table/Sheet "TEXT)" + forms},
        // A text near no table is only that.
        {"FarText", html("TEXT Midnight readings"),
         "HTML: Could not find any TABLE close to text \"Midnight readings\"\n"},
        {"Driver", reader_scene::sqlParams("Driver=PostgreSQL;Server=127.0.0.1;Database=d", "SELECT 1 AS x"),
         R"(The driver "PostgreSQL" is no installed ODBC driver. The installed drivers: ")"},
    };
    std::vector<std::string> readers;
    std::vector<std::string> shown;
    for (const auto& c : cases) {
        readers.push_back(reader_scene::readerContainer(c.reader, c.params + R"(, "logLevel": 0)"));
        shown.push_back("FeedReader on container \"" + std::string(c.reader) + "\": the read failed: ");
    }
    std::ofstream(work / "settings.json") << reader_scene::sceneText("Test/Settings", readers);
    const std::string output = reader_scene::runUntilShown(work.string(), "settings.json", shown);
    for (const auto& c : cases) EXPECT_NE(output.find(c.said), std::string::npos) << c.said << "\n" << output;
    // The list is the set-up's: the driver the other tests use is in it.
    EXPECT_NE(output.find(R"(The installed drivers: ")"), std::string::npos) << output;
    EXPECT_NE(output.find(R"("SQLite3")"), std::string::npos) << output;
}
