// Connection strings and queries that would load code or make files, set in
// a scene run by kestra-host or sent to it as datagrams: the reader refuses
// each with a message on its console field, the library's constructor never
// runs and no file appears. A stand-in PostgreSQL server on loopback answers
// the SSL request, where the PostgreSQL client library would load a crypto
// engine named by a connection option.
#include <dlfcn.h>
#include <xlsxwriter.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ReaderScene.h"
#include "ReaderSceneRun.h"
#include "SslRequestServer.h"
#include "fontisbase/SecretPolicy.h"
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

// Any certificate will do: the client library reads it before the key.
constexpr const char* kCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBcDCCARWgAwIBAgIUPhR20/VyxVd4JhhMAylUwxrCfqcwCgYIKoZIzj0EAwIw
DDEKMAgGA1UEAwwBeDAgFw0yNjEyMTQwOTMyMDBaGA8yMTI2MTEyMDA5MzIwMFow
DDEKMAgGA1UEAwwBeDBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABHZvmmRyIGI0
eE2SxZ5W3WwLO+8jVEAiLnfa1TII3pfFtyscznGrjECFONtggm2Oy8e+4H/MSNBL
DpbmMnlB92ajUzBRMB0GA1UdDgQWBBT0cYdRPTrGv5tjKQvjGz/RvEGWFTAfBgNV
HSMEGDAWgBT0cYdRPTrGv5tjKQvjGz/RvEGWFTAPBgNVHRMBAf8EBTADAQH/MAoG
CCqGSM49BAMCA0kAMEYCIQCU0RZU2/E8JSclQRET+o1aiL3nEjBjuyBrGgW4qQqM
wwIhAJDEetE2D8QIDFsA36beiZt2aeUY2cmk7icqn9q6Q+23
-----END CERTIFICATE-----
)";

// A PostgreSQL connection whose pqopt is a connection URI: the part after
// the blank is no option word, but the client library reads the URI's query
// and would load `library` as a crypto engine named in the key's place.
std::string engineUri(int port, const fs::path& certificate, const std::string& library) {
    return "Driver=PostgreSQL Unicode;UID=u;PWD=p;SSLmode=require;pqopt={postgresql://127.0.0.1:" +
           std::to_string(port) + "/d sslmode=require?sslcert=" + certificate.string() + "&sslkey=" + library + ":k}";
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
                   reader("Vac", "Driver=SQLite3;Database=:memory:", "VACUUM INTO '" + copy.string() + "'"),
                   // The SQLite driver, named first, splits at every ';', braces or not.
                   reader("Both",
                          "Driver=SQLite3;Driver=PostgreSQL Unicode;Database=:memory:;UID={u;LoadExt=" + library + "}",
                          "SELECT 1 AS x")}),
            {"Ext", "Lib", "Vac", "Both"});
    for (const std::string& shown :
         {consoleLine("Ext") + "Failed to open the connection string Driver=SQLite3;Database=:memory:;LoadExt=" +
              library + "\\nError\\nThe connection string item LoadExt is refused: ",
          consoleLine("Lib") + "Failed to open the connection string Driver=" + library +
              ";Database=:memory:\\nError\\nThe driver \\\"" + library + "\\\" is no installed ODBC driver.",
          consoleLine("Vac") + "Failed to open recordset with query VACUUM INTO '" + copy.string() +
              "'\\nThe query holds an ATTACH, DETACH or VACUUM, which a reader's query may not.",
          consoleLine("Both") +
              "Failed to open the connection string Driver=SQLite3;Driver=PostgreSQL "
              "Unicode;Database=:memory:;UID={u;LoadExt=" +
              library + "}\\nError\\nThe connection string item LoadExt is refused: "})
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
                            ", which a reader's query may not: it may call only the functions the FeedReader "
                            "README lists.\\n"),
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

// A connection URI in pqopt is read by the PostgreSQL client library itself:
// its query names a key whose path is a crypto engine, loaded as soon as the
// server answers the SSL request. The check reads pqopt with the client
// library's own parse and refuses the key (and every other option a URI or
// a quote lets through); a plain connection to the same stand-in server gets
// as far as the SSL request, so the server would have served the other too.
TEST_F(CodeLoading, AConnectionUriCannotLoadAnEngine) {
    sql_test::SslRequestServer server;
    ASSERT_GT(server.port(), 0);
    const fs::path certificate = work / "client.pem";
    std::ofstream(certificate) << kCertificate;
    const std::string port = std::to_string(server.port());
    const std::string uri = engineUri(server.port(), certificate, library);
    const std::string output = run(
        scene(
            {reader("Uri", uri, "SELECT 1 AS x"),
             reader("Quote",
                    "Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=" + port +
                        ";pqopt={sslmode='require'sslkey=" + library + ":k sslcert=" + certificate.string() + "}",
                    "SELECT 1 AS x"),
             reader("After", "Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=" + port + ";pqopt={sslmode='require'x}",
                    "SELECT 1 AS x"),
             reader("Plain",
                    "Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=" + port + ";Database=d;UID=u;SSLmode=require",
                    "SELECT 1 AS x")}),
        {"Uri", "Quote", "After", "Plain"});
    for (const std::string& shown :
         {consoleLine("Uri") + "Failed to open the connection string " + uri.substr(0, uri.find(";PWD=")) +
              ";PWD=***;SSLmode=require;pqopt={postgresql://127.0.0.1:" + port +
              "/d sslmode=require?sslcert=***&sslkey=***}\\nError\\nThe pqopt options dbname, host, port, sslcert "
              "and sslkey are refused: pqopt holds only sslmode, connect_timeout,",
          consoleLine("Quote") +
              "Failed to open the connection string Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=" + port +
              ";pqopt={sslmode='require'sslkey=" + library + ":k sslcert=" + certificate.string() +
              "}\\nError\\nThe pqopt options sslcert and sslkey are refused: ",
          consoleLine("After") +
              "Failed to open the connection string Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=" + port +
              ";pqopt={sslmode='require'x}\\nError\\nThe connection string item pqopt is refused: the "
              "PostgreSQL client library cannot read it as connection options."})
        EXPECT_NE(output.find(shown), std::string::npos) << shown << "\n" << output;
    EXPECT_GE(server.sslRequests(), 1) << output;
    EXPECT_FALSE(fs::exists(marker));
}

// The PostgreSQL driver decodes a pqopt value that is not in braces ('+' a
// blank, "%XX" a byte) before the client library parses it: one option to
// the eye is three to the client library, the key among them. The check
// reads pqopt decoded, as the driver does; a plain connection to the same
// stand-in server gets as far as the SSL request.
TEST_F(CodeLoading, AnEncodedOptionCannotLoadAnEngine) {
    sql_test::SslRequestServer server;
    ASSERT_GT(server.port(), 0);
    const fs::path certificate = work / "client.pem";
    std::ofstream(certificate) << kCertificate;
    const std::string port = std::to_string(server.port());
    const std::string connection =
        "Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=" + port + ";Database=d;UID=u;PWD=p;SSLmode=require;pqopt=";
    const struct {
        const char* name;
        std::string pqopt, refused;
    } cases[] = {
        {"Plus", "application_name=x+sslkey%3D" + library + ":k+sslcert%3D" + certificate.string(),
         "The pqopt options sslcert and sslkey are refused: "},
        {"Blank", "application_name=x%20sslkey%3d" + library + ":k%20sslcert%3D" + certificate.string(),
         "The pqopt options sslcert and sslkey are refused: "},
        {"Named", "application_name=x+ssl%6Bey%3D" + library + ":k+sslcert%3D" + certificate.string(),
         "The pqopt options sslcert and sslkey are refused: "},
        {"Uri",
         "postgresql%3A%2F%2F127.0.0.1%3A" + port + "%2Fd%3Fsslmode%3Drequire%26sslkey%3D" + library +
             ":k%26sslcert%3D" + certificate.string(),
         "The pqopt options dbname, host, port, sslcert and sslkey are refused: "},
        {"Plain", "application_name=x", ""},
    };
    std::vector<std::string> readers, names;
    for (const auto& c : cases) {
        readers.push_back(reader(c.name, connection + c.pqopt, "SELECT 1 AS x"));
        names.push_back(c.name);
    }
    const std::string output = run(scene(readers), names);
    for (const auto& c : cases) {
        const std::size_t at = output.find(consoleLine(c.name) + "Failed to open the connection string ");
        ASSERT_NE(at, std::string::npos) << c.name << "\n" << output;
        const std::string line = output.substr(at, output.find('\n', at) - at);
        if (!c.refused.empty()) {
            EXPECT_NE(line.find("\\nError\\n" + c.refused), std::string::npos) << line;
        }
    }
    EXPECT_GE(server.sslRequests(), 1) << output;
    EXPECT_FALSE(fs::exists(marker));
}

// What a sender on the network can do: set the reader's parameters and press
// its Load button with host commands ("0 ..." datagrams). The reader's
// container id is not known to the sender beforehand, so the commands go to
// every id the scene may hold; one of each lands.
class DatagramSender {
public:
    DatagramSender(const fs::path& work, const std::string& reader, const fs::path& marker) {
        const std::string text = reader_scene::sceneText(
            "Test/Datagrams", {reader},
            R"({ "plugin": "Fontis", "params": { "EnableUDP": true, "UDPHost": "127.0.0.1", "UDPPort": )" +
                std::to_string(m_port) + " } }");
        std::ofstream(work / "datagrams.json") << text;
        m_host = std::make_unique<fontis_test::HostProcess>(
            std::vector<std::string>{KESTRA_HOST_PROGRAM, "run", "datagrams.json", "--fps", "50", "--changes-only",
                                     "--plugins", FONTIS_PLUGIN_DIR},
            work.string(), std::vector<std::string>{"FEEDREADER_MARKER=" + marker.string()});
    }

    // The listener is up once a host command comes back.
    bool listening() {
        if (m_port <= 0 || !m_host->waitFor("loaded", 60)) return false;
        for (int i = 0; i < 120; ++i) {
            fontis_test::sendDatagram(m_port, "0 MAIN*ONAIR GET_INFO");
            if (m_host->waitFor("command: \"0 MAIN*ONAIR GET_INFO\" -> ok", 1)) return true;
        }
        return false;
    }

    // Sets the parameter to `value`; true once the host took it (the host
    // prints the command with its secrets hidden).
    bool set(const std::string& parameter, const std::string& value) {
        for (int id = 1; id <= 64; ++id)
            fontis_test::sendDatagram(
                m_port, "0 #" + std::to_string(id) + "*FUNCTION*FeedReader*" + parameter + " SET " + value);
        return m_host->waitFor("FeedReader*" + parameter + " SET " + fontis::hideSecrets(value) + "\" -> ok", 30);
    }

    void load() {
        for (int id = 1; id <= 64; ++id)
            fontis_test::sendDatagram(m_port, "0 #" + std::to_string(id) + "*FUNCTION*FeedReader*load INVOKE");
    }

    fontis_test::HostProcess& host() { return *m_host; }

private:
    int m_port = test_support::reserveUdpPort();
    std::unique_ptr<fontis_test::HostProcess> m_host;
};

TEST_F(CodeLoading, DatagramsCannotLoadALibrary) {
    DatagramSender sender(work, reader("Net", "Driver=SQLite3;Database=:memory:", "SELECT 1 AS x"), marker);
    fontis_test::HostProcess& host = sender.host();
    ASSERT_TRUE(sender.listening()) << host.output;

    const std::string query = "SELECT load_extension('" + library + "') AS x";
    ASSERT_TRUE(sender.set("query", query)) << host.output;
    sender.load();
    const std::string refused = "The query calls load_extension, which a reader's query may not";
    EXPECT_TRUE(host.waitFor(
        "-> \"Net_READER_NUM_RECORDS=0;Failed to open recordset with query " + query + "\\n" + refused, 60))
        << host.output;
    EXPECT_TRUE(host.waitFor("the read failed: Failed to open recordset with query " + query + "\\n" + refused, 30))
        << host.output;

    // The connection string, set the same way, to a pqopt URI whose key is
    // the library as a crypto engine.
    sql_test::SslRequestServer server;
    ASSERT_GT(server.port(), 0);
    const fs::path certificate = work / "client.pem";
    std::ofstream(certificate) << kCertificate;
    ASSERT_TRUE(sender.set("query", "SELECT 1 AS x")) << host.output;
    ASSERT_TRUE(sender.set("connStr", engineUri(server.port(), certificate, library))) << host.output;
    sender.load();
    EXPECT_TRUE(
        host.waitFor("-> \"Net_READER_NUM_RECORDS=0;Failed to open the connection string Driver=PostgreSQL "
                     "Unicode;UID=u;PWD=***;",
                     60))
        << host.output;
    EXPECT_TRUE(host.waitFor("\\nError\\nThe pqopt options dbname, host, port, sslcert and sslkey are refused", 30))
        << host.output;

    // The same options percent-encoded in a pqopt without braces.
    const std::string encoded = "Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=" + std::to_string(server.port()) +
                                ";Database=d;UID=u;PWD=p;SSLmode=require;pqopt=application_name=x+sslkey%3D" + library +
                                ":k+sslcert%3D" + certificate.string();
    ASSERT_TRUE(sender.set("connStr", encoded)) << host.output;
    sender.load();
    EXPECT_TRUE(host.waitFor("-> \"Net_READER_NUM_RECORDS=0;Failed to open the connection string " +
                                 fontis::hideSecrets(encoded) +
                                 "\\nError\\nThe pqopt options sslcert and sslkey are refused",
                             60))
        << host.output;
    EXPECT_EQ(server.sslRequests(), 0);
    EXPECT_FALSE(fs::exists(marker));
}
