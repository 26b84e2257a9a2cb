// The reader's own SQLite instr in a scene run by kestra-host, on the texts
// that made one call run for many minutes: long runs of continuation bytes,
// which it searches only where a character starts (never again from inside
// one), as SQLite's own does. (Its memory, and replace's, is measured in
// sqlite_functions_test.cpp.)
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ReaderScene.h"
#include "ReaderSceneRun.h"

namespace fs = std::filesystem;

namespace {

std::string reader(const std::string& name, const std::string& query) {
    return reader_scene::readerContainer(
        name, reader_scene::sqlParams("Driver=SQLite3;Database=:memory:", query) + R"(, "mode": 4, "logLevel": 0)");
}

// `count` copies of the one-character text `c` (any bytes) as one text.
std::string repeated(const std::string& c, int count) {
    return "replace(printf('%.*c', " + std::to_string(count) + ", 'x'), 'x', " + c + ")";
}

}  // namespace

TEST(ReaderSqliteFunctionsInAScene, InstrOverContinuationBytesAnswersAsSqlite) {
    const fs::path work = fs::current_path();
    const std::string continuation = "CAST(x'80' AS TEXT)";
    // A letter and 800,000 continuation bytes searched for 400,000 of them
    // (which can match at the start alone), the same the other way round,
    // and a text of 200,000 two-byte characters.
    const std::string instr = "SELECT instr('a' || " + repeated(continuation, 800000) + ", " +
                              repeated(continuation, 400000) + ") || '/' || instr(" + repeated(continuation, 800000) +
                              " || 'a', " + repeated(continuation, 400000) + ") || '/' || instr(" +
                              repeated("'\xc3\xa9'", 200000) + " || 'x', " + repeated("'\xc3\xa9'", 1000) +
                              " || 'x') AS a";
    std::ofstream(work / "functions.json") << reader_scene::sceneText("Test/Functions", {reader("Instr", instr)});
    const std::vector<std::string> shown = {"Instr/Console: geometry TEXT.text: \"\" -> \"0/1/199001\""};
    const std::string output = reader_scene::runUntilShown(work.string(), "functions.json", shown);
    for (const std::string& line : shown) EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
}
