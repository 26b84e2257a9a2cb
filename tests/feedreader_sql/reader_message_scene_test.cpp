// Failed workbook and SQL reads in a scene run by kestra-host say what to fix,
// on the console line of the reader: a workbook that is not there names the
// folder it was looked for in and the reason, one that is a folder says so,
// an empty Table/Sheet says that the sheet is not set, a sheet the workbook
// lacks lists the sheets it has, a sheet named in a query without its "$" is
// told how a sheet is named, and a KEY that names no column lists the
// answer's columns. The reader's log names the workbook, and the sheet, too.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ReaderScene.h"
#include "ReaderSceneRun.h"
#include "WorkbookFile.h"

namespace fs = std::filesystem;

namespace {

void writeWorkbook(const fs::path& path) {
    using namespace std::string_literals;
    workbook_file::write(path, {{"StartList", {{"Name"s, "Bib"s}, {"Ada"s, 7.0}}}, {"Results", {}}});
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
        {"Misspelt", excel("startlist.xlsx", "StartLst", "Name"),
         R"(Failed to open recordset with query SELECT * FROM [StartLst$];\nError\nThe sheet "StartLst" of the )"
         R"(workbook "startlist.xlsx" in the working folder )" +
             work.string() +
             R"( cannot be read: the workbook has no sheet named "StartLst". Its sheets: "StartList", "Results".)"},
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

// The reader's log, which keeps every failure at its DEBUG level, names the
// workbook that is not there and the folder it was looked for in, and the
// sheet the workbook lacks with the workbook and the sheets it has.
TEST(ReaderMessageScene, WorkbookFailuresAreLoggedWithTheFileAndTheSheet) {
    const fs::path work = fs::current_path();
    for (const auto& e : fs::directory_iterator(work))
        if (e.path().extension() == ".log") fs::remove(e.path());
    writeWorkbook(work / "startlist.xlsx");
    const std::vector<std::string> readers = {
        reader_scene::readerContainer("NoFile", excel("startlst.xlsx", "StartList", "Name") + R"(, "logLevel": 4)"),
        reader_scene::readerContainer("Misspelt", excel("startlist.xlsx", "StartLst", "Name") + R"(, "logLevel": 4)"),
    };
    std::ofstream(work / "logged.json") << reader_scene::sceneText("Test/Logged", readers);
    reader_scene::runUntilShown(work.string(), "logged.json",
                                {"FeedReader on container \"NoFile\": the read failed: ",
                                 "FeedReader on container \"Misspelt\": the read failed: "});
    const std::string log = reader_scene::folderLogs(work);
    for (const std::string& said : {
             "The workbook \"startlst.xlsx\" in the working folder " + work.string() +
                 " cannot be read: No such file or directory.",
             "The sheet \"StartLst\" of the workbook \"startlist.xlsx\" in the working folder " + work.string() +
                 R"( cannot be read: the workbook has no sheet named "StartLst". Its sheets: "StartList", )"
                 R"("Results".)",
         })
        EXPECT_NE(log.find(said), std::string::npos) << said << "\n" << log;
    EXPECT_EQ(log.find("could not be opened"), std::string::npos) << log;
}
