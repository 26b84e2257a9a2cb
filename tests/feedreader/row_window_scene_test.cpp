// "From row" below 0 in scenes run by kestra-host: every source refuses it
// with the same words, on the console line of its reader and in its console
// field, and writes the record count 0 as after any failed read.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ReaderScene.h"
#include "ReaderSceneRun.h"

namespace fs = std::filesystem;

TEST(ReaderRowWindowScene, ANegativeFirstRowIsRefusedByEverySource) {
    const fs::path work = fs::current_path();
    std::ofstream(work / "names.json") << R"({ "people": [ { "name": "Ann" }, { "name": "Bob" } ] })";
    std::ofstream(work / "names.xml") << "<people><name>Ann</name><name>Bob</name></people>";
    std::ofstream(work / "names.html")
        << "<html><body><table><tr><th>name</th></tr><tr><td>Ann</td></tr><tr><td>Bob</td></tr></table></body></html>";
    const struct {
        const char* reader;
        std::string params;
    } sources[] = {
        {"Json", R"("queryMode": "JSON", "filename": "names.json", "xpath": "people/name")"},
        {"Xml", R"("queryMode": "XML", "filename": "names.xml", "xpath": "/people/name")"},
        {"Html", R"("queryMode": 4, "filename": "names.html", "key": "name")"},
        // The first row is checked before the database is asked.
        {"Sql", reader_scene::sqlParams("Driver=SQLite3;Database=" + (work / "none.db").string(), "SELECT 1 AS a")},
    };
    std::vector<std::string> readers, said;
    for (const auto& s : sources) {
        readers.push_back(reader_scene::readerContainer(s.reader, s.params + R"(, "fromRow": "-1", "mode": 3)"));
        said.push_back("FeedReader on container \"" + std::string(s.reader) +
                       "\": the read failed: Invalid FROM_ROW -1.\n");
        said.push_back(std::string(s.reader) + "/Console: geometry TEXT.text: \"\" -> \"" + s.reader +
                       "_READER_NUM_RECORDS=0;Invalid FROM_ROW -1.\\n\"");
    }
    std::ofstream(work / "refused.json") << reader_scene::sceneText("Test/Refused", readers);
    const std::string output = reader_scene::runUntilShown(work.string(), "refused.json", said);
    for (const std::string& line : said) EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
}
