// Failed workbook and SQL reads in a scene run by kestra-host say what to fix,
// on the console line of the reader: a workbook that is not there names the
// folder it was looked for in and the reason, one that is a folder says so,
// an empty Table/Sheet says that the sheet is not set, a sheet named in a
// query without its "$" is told how a sheet is named, and a KEY that names no
// column lists the answer's columns.
#include <xlsxwriter.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ReaderScene.h"
#include "ReaderSceneRun.h"

namespace fs = std::filesystem;

namespace {

void writeWorkbook(const fs::path& path) {
    lxw_workbook* book = workbook_new(path.c_str());
    ASSERT_NE(book, nullptr);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "StartList");
    worksheet_write_string(sheet, 0, 0, "Name", nullptr);
    worksheet_write_string(sheet, 0, 1, "Bib", nullptr);
    worksheet_write_string(sheet, 1, 0, "Ada", nullptr);
    worksheet_write_number(sheet, 1, 1, 7, nullptr);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

std::string excel(const std::string& file, const std::string& sheet, const std::string& key) {
    return R"("queryMode": 0, "filename": ")" + file + R"(", "sheet": ")" + sheet + R"(", "key": ")" + key +
           R"(", "mode": 0)";
}

}  // namespace

TEST(ReaderMessageScene, FailedReadsSayWhatToFix) {
    const fs::path work = fs::current_path();
    writeWorkbook(work / "startlist.xlsx");
    fs::create_directories(work / "results.xlsx");  // a folder with a workbook's name
    const std::string ace = "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=startlist.xlsx;";
    const struct {
        const char* reader;
        std::string params, said;
    } cases[] = {
        {"NoFile", excel("startlst.xlsx", "StartList", "Name"),
         R"(\nError\nThe workbook "startlst.xlsx" in the working folder )" + work.string() +
             " cannot be read: No such file or directory."},
        {"Folder", excel("results.xlsx", "StartList", "Name"),
         R"(\nError\nThe workbook "results.xlsx" in the working folder )" + work.string() +
             " is a folder, not a file."},
        {"NoSheet", excel("startlist.xlsx", "", "Name"),
         R"(Failed to open recordset with query SELECT * FROM [$];\nError\nThe sheet is not set: the query names )"
         R"([$], a sheet without a name. Table/Sheet (sheet) names the sheet to read.)"},
        {"NoDollar", reader_scene::sqlParams(ace, "SELECT * FROM [StartList]") + R"(, "mode": 4)",
         R"(Failed to open recordset with query SELECT * FROM [StartList]\nError\nno such table: StartList\n)"
         R"(A query on a workbook names a sheet in brackets, a "$" after its name: [StartList$] )"
         R"((a range of its cells as [StartList$A1:D20]).)"},
        {"NoKey", excel("startlist.xlsx", "StartList", "Nmae"),
         R"(the read failed: ERROR: Key: "Nmae" not found. The answer's columns: "Name", "Bib".)"},
        {"KeyCase", excel("startlist.xlsx", "StartList", "name"),
         R"(the read failed: ERROR: Key: "name" not found. The answer's columns: "Name", "Bib" )"
         R"((a key names its column exactly, letter case too).)"},
    };
    std::vector<std::string> readers, lines;
    for (const auto& c : cases) {
        readers.push_back(reader_scene::readerContainer(c.reader, c.params + R"(, "logLevel": 0)", false));
        lines.push_back("FeedReader on container \"" + std::string(c.reader) + "\": the read failed: ");
    }
    std::ofstream(work / "messages.json") << reader_scene::sceneText("Test/Messages", readers);
    const std::string output = reader_scene::runUntilShown(work.string(), "messages.json", lines);
    for (const auto& c : cases) {
        const std::string start = "FeedReader on container \"" + std::string(c.reader) + "\": the read failed: ";
        const std::size_t at = output.find(start);
        ASSERT_NE(at, std::string::npos) << c.reader << "\n" << output;
        const std::string line = output.substr(at, output.find('\n', at) - at);
        EXPECT_NE(line.find(c.said), std::string::npos) << c.said << "\n" << line;
    }
}
