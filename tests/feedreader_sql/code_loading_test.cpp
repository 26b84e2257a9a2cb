// Connection strings and queries that would load code or make files, set in
// a scene run by kestra-host or sent to it as datagrams: the reader refuses
// each with a message on its console field, the library's constructor never
// runs and no file appears.
#include <dlfcn.h>
#include <xlsxwriter.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ReaderScene.h"
#include "ReaderSceneRun.h"
#include "test_support/host_process.h"
#include "test_support/reserved_port.h"

namespace fs = std::filesystem;

namespace {

using reader_scene::jsonText;

// One SQL reader (or, with `params`, another) that loads at the first frame
// and shows its console in a text.
std::string reader(const std::string& name, const std::string& connStr, const std::string& query,
                   const std::string& params = {}) {
    return reader_scene::readerContainer(
        name, (params.empty() ? reader_scene::sqlParams(connStr, query) : params) + R"(, "logLevel": 0)");
}

std::string scene(const std::vector<std::string>& readers) {
    return reader_scene::sceneText("Test/CodeLoading", readers);
}

std::string consoleLine(const std::string& name) {
    return name + "/Console: geometry TEXT.text: \"\" -> \"" + name + "_READER_NUM_RECORDS=0;";
}

// The marker library, checked to really mark its loading, so that a missing
// marker after a run means it was not loaded.
class CodeLoading : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove(marker);
        ::setenv("FEEDREADER_MARKER", marker.c_str(), 1);
        void* probe = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(probe, nullptr) << dlerror();
        dlclose(probe);
        ASSERT_TRUE(fs::exists(marker));
        fs::remove(marker);
    }

    // Runs the scene until each of `names` has shown its failure.
    std::string run(const std::string& sceneText, const std::vector<std::string>& names) {
        std::ofstream(work / "code_loading.json") << sceneText;
        std::vector<std::string> shown;
        for (const std::string& name : names) shown.push_back(consoleLine(name));
        return reader_scene::runUntilShown(work.string(), "code_loading.json", shown,
                                           {"FEEDREADER_MARKER=" + marker.string()});
    }

    const fs::path work = fs::current_path();
    const fs::path marker = work / "loaded.marker";
    const std::string library = FEEDREADER_MARKER_LIBRARY;
};

}  // namespace

TEST_F(CodeLoading, ConnectionStringsAndStatementsAreRefusedFromAScene) {
    const fs::path copy = work / "copy.db";
    fs::remove(copy);
    const std::string output =
        run(scene({reader("Ext", "Driver=SQLite3;Database=:memory:;LoadExt=" + library, "SELECT 1 AS x"),
                   reader("Lib", "Driver=" + library + ";Database=:memory:", "SELECT 1 AS x"),
                   reader("Vac", "Driver=SQLite3;Database=:memory:", "VACUUM INTO '" + copy.string() + "'")}),
            {"Ext", "Lib", "Vac"});
    for (const std::string& shown :
         {consoleLine("Ext") + "Failed to open the connection string Driver=SQLite3;Database=:memory:;LoadExt=" +
              library + "\\nError\\nThe connection string item LoadExt is refused: ",
          consoleLine("Lib") + "Failed to open the connection string Driver=" + library +
              ";Database=:memory:\\nError\\nThe driver \\\"" + library + "\\\" is no installed ODBC driver.",
          consoleLine("Vac") + "Failed to open recordset with query VACUUM INTO '" + copy.string() +
              "'\\nOnly a query (SELECT or WITH) is run on a SQLite database."})
        EXPECT_NE(output.find(shown), std::string::npos) << shown << "\n" << output;
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_FALSE(fs::exists(copy));
}

// The connection itself refuses the functions that reach outside the
// database, so no spelling of the call gets past: letter case, comments,
// quoted names, calls nested in a WITH or a subquery.
TEST_F(CodeLoading, AQueryCannotLoadALibraryOrWriteAFile) {
    const fs::path exported = work / "exported.bin";
    fs::remove(exported);
    const std::string lib = "'" + library + "'";
    const struct {
        const char* name;
        std::string query, function;
    } cases[] = {
        {"Plain", "SELECT load_extension(" + lib + ")", "load_extension"},
        {"Case", "select LOAD_Extension(" + lib + ") AS x", "load_extension"},
        {"Comment", "SELECT load_extension/* hidden */(" + lib + ")", "load_extension"},
        {"Quoted", "SELECT \"load_extension\"(" + lib + ")", "load_extension"},
        {"Bracketed", "SELECT [load_extension](" + lib + ")", "load_extension"},
        {"With", "WITH a AS (SELECT load_extension(" + lib + ") AS x) SELECT x FROM a", "load_extension"},
        {"Nested", "SELECT (SELECT 1 WHERE load_extension(" + lib + ") IS NULL) AS x", "load_extension"},
        {"Export", "SELECT blob_export('data', '" + exported.string() + "') AS x", "blob_export"},
        {"Import", "SELECT blob_import('" + library + "') AS x", "blob_import"},
    };
    std::vector<std::string> readers, names;
    for (const auto& c : cases) {
        readers.push_back(reader(c.name, "Driver=SQLite3;Database=:memory:", c.query));
        names.push_back(c.name);
    }
    const std::string output = run(scene(readers), names);
    for (const auto& c : cases) {
        const std::string shown = consoleLine(c.name) + "Failed to open recordset with query ";
        const std::size_t at = output.find(shown);
        ASSERT_NE(at, std::string::npos) << c.name << "\n" << output;
        const std::string line = output.substr(at, output.find('\n', at) - at);
        EXPECT_NE(line.find("\\nThe query calls " + c.function +
                            ", which reaches outside the database; a reader's query may not.\\n"),
                  std::string::npos)
            << line;
    }
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_FALSE(fs::exists(exported));
}

// An Excel request runs its query on an in-memory database made from the
// workbook: the same connection guard holds there.
TEST_F(CodeLoading, AWorkbookQueryCannotLoadALibrary) {
    // The range parameter holds 80 characters: the library goes by a short name.
    fs::copy_file(library, work / "m.so", fs::copy_options::overwrite_existing);
    const fs::path book = work / "book.xlsx";
    lxw_workbook* w = workbook_new(book.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(w, "Sheet1");
    worksheet_write_string(sheet, 0, 0, "Name", nullptr);
    worksheet_write_string(sheet, 1, 0, "A", nullptr);
    ASSERT_EQ(workbook_close(w), LXW_NO_ERROR);
    const std::string output = run(scene({reader("Book", "", "",
                                                 "\"queryMode\": 0, \"filename\": \"" + jsonText(book.string()) +
                                                     "\", \"sheet\": \"Sheet1\", "
                                                     "\"range\": \"load_extension('./m.so') AS x\"")}),
                                   {"Book"});
    EXPECT_NE(output.find(consoleLine("Book") +
                          "Failed to open recordset with query SELECT load_extension('./m.so') AS x FROM "
                          "[Sheet1$];\\nThe query calls load_extension"),
              std::string::npos)
        << output;
    EXPECT_FALSE(fs::exists(marker));
}

// What a sender on the network can do: set the reader's query and press its
// Load button with two host commands ("0 ..." datagrams). The reader's
// container id is not known to the sender beforehand, so the commands go to
// every id the scene may hold; one of each pair lands.
TEST_F(CodeLoading, DatagramsCannotLoadALibrary) {
    const int port = test_support::reserveUdpPort();
    ASSERT_GT(port, 0);
    const std::string text = reader_scene::sceneText(
        "Test/Datagrams", {reader("Net", "Driver=SQLite3;Database=:memory:", "SELECT 1 AS x")},
        R"({ "plugin": "Fontis", "params": { "EnableUDP": true, "UDPHost": "127.0.0.1", "UDPPort": )" +
            std::to_string(port) + " } }");
    std::ofstream(work / "datagrams.json") << text;
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "datagrams.json", "--fps", "50", "--changes-only", "--plugins", FONTIS_PLUGIN_DIR},
        work.string(), {"FEEDREADER_MARKER=" + marker.string()});
    ASSERT_TRUE(host.waitFor("loaded", 60)) << host.output;
    // The listener is up once a host command comes back.
    bool listening = false;
    for (int i = 0; i < 120 && !listening; ++i) {
        fontis_test::sendDatagram(port, "0 MAIN*ONAIR GET_INFO");
        listening = host.waitFor("command: \"0 MAIN*ONAIR GET_INFO\" -> ok", 1);
    }
    ASSERT_TRUE(listening) << host.output;

    const std::string query = "SELECT load_extension('" + library + "') AS x";
    for (int id = 1; id <= 64; ++id)
        fontis_test::sendDatagram(port, "0 #" + std::to_string(id) + "*FUNCTION*FeedReader*query SET " + query);
    ASSERT_TRUE(host.waitFor("FeedReader*query SET " + query + "\" -> ok", 30)) << host.output;
    for (int id = 1; id <= 64; ++id)
        fontis_test::sendDatagram(port, "0 #" + std::to_string(id) + "*FUNCTION*FeedReader*load INVOKE");
    const std::string refused = "The query calls load_extension, which reaches outside the database";
    EXPECT_TRUE(host.waitFor(
        "-> \"Net_READER_NUM_RECORDS=0;Failed to open recordset with query " + query + "\\n" + refused, 60))
        << host.output;
    EXPECT_TRUE(host.waitFor("the read failed: Failed to open recordset with query " + query + "\\n" + refused, 30))
        << host.output;
    EXPECT_FALSE(fs::exists(marker));
}
