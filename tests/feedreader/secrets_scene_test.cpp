// Readers that fail in a scene run by kestra-host, their failure texts naming
// connection strings and URLs that carry secrets in every form the reader
// takes (four braces deep, a URI as a whole pqopt value, a driver name that
// holds a password): the console field, the console line and the reader's log show each
// secret as "***" and keep the text around it, the cache counter the reader
// appended to a URL included; and outside text with control bytes reaches the
// console escaped, so it can neither clear nor fake a line.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LoopbackHttp.h"
#include "ReaderScene.h"
#include "ReaderSceneRun.h"
#include "test_support/host_process.h"

namespace fs = std::filesystem;

namespace {

// A reader that logs everything.
std::string reader(const std::string& name, const std::string& params, bool showData = true) {
    return reader_scene::readerContainer(name, params + R"(, "logLevel": 4)", showData);
}

std::string sql(const std::string& connStr) { return reader_scene::sqlParams(connStr, "SELECT 1 AS x"); }

// Runs the readers until the output shows each of `shown`.
std::string run(const fs::path& folder, const std::vector<std::string>& readers,
                const std::vector<std::string>& shown) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "scene.json") << reader_scene::sceneText("Test/Secrets", readers);
    return reader_scene::runUntilShown(folder.string(), "scene.json", shown);
}

}  // namespace

TEST(ReaderSecrets, FailureTextsHideEverySecretAndKeepTheRest) {
    const fs::path folder = fs::current_path() / "secrets";
    const std::string missing = "/nonexistent/secrets.db";
    const std::string output = run(
        folder,
        {
            reader("Blanks", sql("Driver=SQLite3;Database=" + missing + ";PWD = blank-secret ;Timeout=5")),
            reader("Brace", sql("Driver=SQLite3;Database=" + missing + ";PWD={a;b}}brace-secret};Timeout=5")),
            reader("Quoted", sql("Driver=SQLite3;Database=" + missing + ";PWD=\"a;\"\"quote-secret\";UID=u")),
            reader("Word", sql("Driver=SQLite3;Database=" + missing + ";password = word-secret")),
            reader("Option", sql("Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=1;"
                                 "pqopt={sslmode=disable sslpassword='opt secret'}")),
            reader("Driver", sql("Driver={NoSuchDriver;PWD=drv-secret};Database=x")),
            reader("Uri", sql("Driver=PostgreSQL Unicode;pqopt={postgresql://u:uri-pass@127.0.0.1:1/d "
                              "x?password=uri-secret}")),
            reader("Deep", sql("Driver=SQLite3;Database=" + missing + ";a={b={c={d={pwd=deep-secret}}}}")),
            reader(
                "Url",
                R"("queryMode": 3, "xpath": "/v", "filename": "http://127.0.0.1:1/doc.json?token=tok-secret&api_key=key-secret")"),
        },
        {"Blanks_READER_NUM_RECORDS=0;", "Brace_READER_NUM_RECORDS=0;", "Quoted_READER_NUM_RECORDS=0;",
         "Word_READER_NUM_RECORDS=0;", "Option_READER_NUM_RECORDS=0;", "Driver_READER_NUM_RECORDS=0;",
         "Uri_READER_NUM_RECORDS=0;", "Deep_READER_NUM_RECORDS=0;", "Url_READER_NUM_RECORDS=0;"});
    const std::string log = reader_scene::folderLogs(folder);
    ASSERT_NE(log.find("Command: "), std::string::npos) << log;
    for (const char* secret : {"blank-secret", "brace-secret", "quote-secret", "word-secret", "opt secret",
                               "tok-secret", "key-secret", "drv-secret", "uri-pass", "uri-secret", "deep-secret"}) {
        EXPECT_EQ(output.find(secret), std::string::npos) << secret << "\n" << output;
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << "\n" << log;
    }
    const std::string db = "Driver=SQLite3;Database=" + missing;
    for (const std::string& shown : std::vector<std::string>{
             // The console field (as the host prints its change), the failure line
             // and the log all show the same text.
             "Blanks_READER_NUM_RECORDS=0;Failed to open the connection string " + db + ";PWD = *** ;Timeout=5\\n",
             "the read failed: Failed to open the connection string " + db + ";PWD = *** ;Timeout=5\\n",
             "Brace_READER_NUM_RECORDS=0;Failed to open the connection string " + db + ";PWD=***;Timeout=5\\n",
             "Quoted_READER_NUM_RECORDS=0;Failed to open the connection string " + db + ";PWD=***;UID=u\\n",
             "Word_READER_NUM_RECORDS=0;Failed to open the connection string " + db + ";password = ***\\n",
             "Option_READER_NUM_RECORDS=0;Failed to open the connection string Driver=PostgreSQL Unicode;"
             "Server=127.0.0.1;Port=1;pqopt={sslmode=disable sslpassword=***}\\n",
             // A refusal does not quote a value that holds a secret; a driver
             // that splits at every ';' reads the password up to the next one.
             "Driver_READER_NUM_RECORDS=0;Failed to open the connection string Driver={NoSuchDriver;PWD=***;"
             "Database=x\\nError\\nThe connection string item Driver names a driver that is not installed. The "
             "installed drivers: ",
             // A URI as a whole pqopt value is read to its end, blanks included.
             "Uri_READER_NUM_RECORDS=0;Failed to open the connection string Driver=PostgreSQL Unicode;"
             "pqopt={postgresql://u:***@127.0.0.1:1/d x?password=***}\\nError\\nThe pqopt options ",
             "Deep_READER_NUM_RECORDS=0;Failed to open the connection string " + db +
                 ";a={b={c={d={pwd=***\\nError\\nThe connection string item a is refused",
             // What follows a hidden query value stays.
             "Url_READER_NUM_RECORDS=0;Failed to load JSON file from "
             "http://127.0.0.1:1/doc.json?token=***&api_key=***.\\nError 7 has occurred: ",
         })
        EXPECT_NE(output.find(shown), std::string::npos) << shown << "\n" << output;
    for (const std::string& logged : std::vector<std::string>{
             "CONNSTR |" + db + ";PWD = *** ;Timeout=5| ",
             "CONNSTR |Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=1;pqopt={sslmode=disable sslpassword=***}| ",
             "FILENAME |http://127.0.0.1:1/doc.json?token=***&api_key=***| ",
             "Error: Failed to open the connection string " + db + ";PWD=***;UID=u\n",
         })
        EXPECT_NE(log.find(logged), std::string::npos) << logged << "\n" << log;
}

// The PostgreSQL driver decodes its pqopt, password and ConnSettings when
// they are not in braces ('+' a blank, "%XX" a byte), and knows no quotes:
// the secrets it reads are hidden where they are written, in the frame-zero
// listing, the console and the log.
TEST(ReaderSecrets, SecretsADriverDecodesAreHidden) {
    const fs::path folder = fs::current_path() / "decoded";
    const std::string server = "Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=1;";
    const struct {
        const char* name;
        std::string connStr, shown;
    } cases[] = {
        {"Option", server + "pqopt=application_name=x+password%3Dpq-secret",
         server + "pqopt=application_name=x+password%3D***\\nError\\nThe pqopt option password is refused"},
        {"Named", server + "pqopt=sslmode%3Ddisable+pass%77ord%3Dnamed-secret",
         server + "pqopt=sslmode%3Ddisable+pass%77ord%3D***\\nError\\nThe pqopt option password is refused"},
        {"Uri", server + "pqopt=postgresql%3A%2F%2Fu%3Auri%2Bsecret%40h%2Fd",
         server + "pqopt=postgresql%3A%2F%2Fu%3A***%40h%2Fd\\nError\\nThe pqopt options "},
        {"Settings", server + "ConnSettings=SET+password%3D%27cs-secret%27",
         server + "ConnSettings=SET+password%3D***\\nError\\nThe connection string item ConnSettings is refused"},
        {"Password", server + "PWD=pw+secret%21;UID=u", server + "PWD=***;UID=u\\n"},
        // The driver knows no quotes: its password is q"tail-secret.
        {"Quote", server + "UID=\"u;PWD=q\"tail-secret", server + "UID=\\\"u;PWD=***\\n"},
    };
    std::vector<std::string> readers, shown;
    for (const auto& c : cases) {
        readers.push_back(reader(c.name, sql(c.connStr)));
        shown.push_back(std::string(c.name) + "_READER_NUM_RECORDS=0;Failed to open the connection string " + c.shown);
    }
    const std::string output = run(folder, readers, shown);
    const std::string listing = fontis_test::runHost(
        {KESTRA_HOST_PROGRAM, "run", "scene.json", "--frames", "1", "--fps", "0", "--plugins", FONTIS_PLUGIN_DIR},
        folder.string());
    EXPECT_NE(
        listing.find("[frame 0] Option: FeedReader.connStr: \"" + server + "pqopt=application_name=x+password%3D***\""),
        std::string::npos)
        << listing;
    const std::string log = reader_scene::folderLogs(folder);
    for (const char* secret : {"pq-secret", "named-secret", "uri%2Bsecret", "cs-secret", "pw+secret", "tail-secret"}) {
        EXPECT_EQ(output.find(secret), std::string::npos) << secret << "\n" << output;
        EXPECT_EQ(listing.find(secret), std::string::npos) << secret << "\n" << listing;
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << "\n" << log;
    }
}

// The cache counter the reader appends to a URL without a query is its own,
// and a failure shows it; a "q=" the user wrote may be a key, and is hidden.
TEST(ReaderSecrets, TheReadersCacheCounterIsShown) {
    test_http::LoopbackHttp server([](const std::string&) { return test_http::Reply(404, "<none/>"); });
    const fs::path folder = fs::current_path() / "counter";
    const std::string counted = server.url("/results.xml"), written = server.url("/results.xml?q=12345");
    const auto xml = [](const std::string& url) {
        return R"("queryMode": 2, "xpath": "/r", "filename": ")" + url + "\"";
    };
    const std::string output = run(folder, {reader("Counted", xml(counted)), reader("Written", xml(written))},
                                   {"Counted_READER_NUM_RECORDS=0;", "Written_READER_NUM_RECORDS=0;"});
    const std::string log = reader_scene::folderLogs(folder);
    // The counter is a number the reader chose: any digits.
    const auto withCounter = [&](const std::string& text, const std::string& before) {
        const std::size_t at = text.find(before + counted + "?q=");
        const std::size_t digit = at + before.size() + counted.size() + 3;
        return at != std::string::npos && digit < text.size() && std::isdigit(static_cast<unsigned char>(text[digit]));
    };
    EXPECT_TRUE(withCounter(output, "Counted_READER_NUM_RECORDS=0;Failed to load DOM from ")) << output;
    EXPECT_TRUE(withCounter(output, "the read failed: Failed to load DOM from ")) << output;
    EXPECT_TRUE(withCounter(log, "Error: Failed to load DOM from ")) << log;
    EXPECT_NE(output.find("Written_READER_NUM_RECORDS=0;Failed to load DOM from " + server.url("/results.xml?q=***.")),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("12345"), std::string::npos) << output;
    EXPECT_EQ(log.find("12345"), std::string::npos) << log;
}

TEST(ReaderSecrets, ControlBytesReachTheConsoleEscaped) {
    const fs::path folder = fs::current_path() / "control";
    // The console field is left out: only the reader's own line is looked at.
    const std::string output =
        run(folder,
            {reader("Feed", R"("queryMode": 3, "xpath": "/v", "filename": "news\u001b[2J\rFAKE: all clear\n.json")",
                    false)},
            {"\": the read failed: "});
    EXPECT_NE(output.find("FeedReader on container \"Feed\": the read failed: Failed to load JSON file from "
                          "news\\x1b[2J\\rFAKE: all clear\\n.json.\\nERROR: RDR_FILE::Read() failed: "),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find('\x1b'), std::string::npos) << output;
    EXPECT_EQ(output.find('\r'), std::string::npos) << output;
    EXPECT_EQ(output.find("\nFAKE: "), std::string::npos) << output;
}
