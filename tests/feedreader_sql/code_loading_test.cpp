// Connection strings and queries that would load code or make files, set in
// a scene run by kestra-host: the reader refuses each with a message on its
// console field, the library's constructor never runs and no file appears.
#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "test_support/host_process.h"

namespace fs = std::filesystem;

namespace {

// One reader that loads at the first frame and shows its console in a text.
std::string reader(const std::string& name, const std::string& connStr, const std::string& query) {
    return R"({ "name": ")" + name + R"(", "functions": [ { "plugin": "FeedReader", "params": {
        "queryMode": 1, "connStr": ")" + connStr + R"(", "query": ")" + query + R"(",
        "table": "T", "show_data": true, "varsPrefix": ")" + name + R"(_", "logLevel": 0,
        "autoLoad": true, "autoLoadInterval": 100.0 } } ],
      "children": [ { "name": "Console", "geometry": { "type": "TEXT", "params": { "text": "" } },
        "functions": [ { "plugin": "FeedText", "params": { "FieldName": ")" + name + R"(_READER_CONSOLE" } } ] } ] })";
}

}  // namespace

TEST(ReaderCodeLoading, RefusedFromAScene) {
    const fs::path work = fs::current_path();
    const fs::path marker = work / "loaded.marker";
    const fs::path copy = work / "copy.db";
    const std::string library = FEEDREADER_MARKER_LIBRARY;
    fs::remove(marker);
    fs::remove(copy);
    ::setenv("FEEDREADER_MARKER", marker.c_str(), 1);

    // The library really marks its loading, so a missing marker below means
    // it was not loaded.
    void* probe = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(probe, nullptr) << dlerror();
    dlclose(probe);
    ASSERT_TRUE(fs::exists(marker));
    fs::remove(marker);

    const std::string scene = R"({ "scene": "Test/CodeLoading", "containers": [ )" +
                              reader("Ext", "Driver=SQLite3;Database=:memory:;LoadExt=" + library, "SELECT 1 AS x") +
                              ", " + reader("Lib", "Driver=" + library + ";Database=:memory:", "SELECT 1 AS x") +
                              ", " +
                              reader("Vac", "Driver=SQLite3;Database=:memory:", "VACUUM INTO '" + copy.string() + "'") +
                              " ] }";
    std::ofstream(work / "code_loading.json") << scene;
    const std::string output =
        fontis_test::runHost({KESTRA_HOST_PROGRAM, "run", "code_loading.json", "--frames", "40", "--fps", "25",
                              "--changes-only", "--plugins", FONTIS_PLUGIN_DIR},
                             work.string(), {"FEEDREADER_MARKER=" + marker.string()});
    for (const std::string& shown :
         {"Ext/Console: geometry TEXT.text: \"\" -> \"Ext_READER_NUM_RECORDS=0;Failed to open the connection string "
          "Driver=SQLite3;Database=:memory:;LoadExt=" +
              library + "\\nError\\nThe connection string item LoadExt is refused: the reader loads no extension.",
          "Lib/Console: geometry TEXT.text: \"\" -> \"Lib_READER_NUM_RECORDS=0;Failed to open the connection string "
          "Driver=" +
              library + ";Database=:memory:\\nError\\nThe driver \\\"" + library +
              "\\\" is no installed ODBC driver.",
          "Vac/Console: geometry TEXT.text: \"\" -> \"Vac_READER_NUM_RECORDS=0;Failed to open recordset with query "
          "VACUUM INTO '" +
              copy.string() + "'\\nOnly a query (SELECT or WITH) is run on a SQLite database."})
        EXPECT_NE(output.find(shown), std::string::npos) << shown << "\n" << output;
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_FALSE(fs::exists(copy));
}
