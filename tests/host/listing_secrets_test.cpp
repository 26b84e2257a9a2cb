// kestra-host run lists every parameter of a scene at frame 0; the secrets a
// scene carries (password parameters, the password and query values of a
// URL, also of one that is a connection string's value as a whole, the
// secret items of a connection string in each of its forms, however deep in
// braces, custom header values) are listed as "***", everything else as set.
#include <filesystem>
#include <fstream>
#include <string>

#include "listed_secrets.h"
#include "test_support/host_process.h"
#include "test_support/listening_run.h"

TEST(ListingSecrets, PasswordsAreHiddenInTheFrameZeroListing) {
    const std::string output =
        fontis_test::runHost({KESTRA_HOST_PROGRAM, "run", HOST_TEST_SCENES "/reader_secrets.json", "--frames", "1",
                              "--fps", "0", "--plugins", FONTIS_PLUGIN_DIR});
    for (const char* secret :
         {"hunter2", "qv-secret", "qs-secret", "brace", "plain-secret", "proxy-url-secret", "proxy-secret",
          "header-secret", "also-secret", "query-url-secret", "blank-secret", "doubled-secret", "quoted-secret",
          "word-secret", "opt-secret", "spaced secret", "secret'"})
        EXPECT_EQ(output.find(secret), std::string::npos) << secret << "\n" << output;
    for (
        const char* line : {
            R"([frame 0] Reader: FeedReader.filename: "https://ann:***@feeds.invalid/doc.json?api=***&password=***")",
            R"([frame 0] Reader: FeedReader.connStr: "DRIVER=SQLite3;Database=scores.db;PWD=***;UID=ann")",
            R"([frame 0] Reader: FeedReader.userName: "ann")",
            R"([frame 0] Reader: FeedReader.password: "***")",
            R"([frame 0] Reader: FeedReader.proxyUrl: "http://px:***@proxy.invalid:3128")",
            R"([frame 0] Reader: FeedReader.proxyPwd: "***")",
            R"([frame 0] Reader: FeedReader.customHeaders: "X-Api-Key: ***\nX-Other: ***")",
            R"([frame 0] Reader: FeedReader.query: "SELECT 'https://h.invalid/x?token=***' AS u, 1 AS n")",
            R"([frame 0] Reader: FeedReader.key: "")",
            R"([frame 0] Reader: FeedReader.useCustomHeaders: "1")",
            R"([frame 0] Blanks: FeedReader.connStr: "Driver=PostgreSQL Unicode;Server=db.invalid;PWD = *** ;Port=5432")",
            R"([frame 0] Doubled: FeedReader.connStr: "Driver=SQLite3;PWD=***;UID=ann")",
            R"([frame 0] Quoted: FeedReader.connStr: "Driver=SQLite3;Password=***;UID=ann")",
            R"([frame 0] Word: FeedReader.connStr: "Driver=PostgreSQL Unicode;password = ***;Port=5432")",
            R"([frame 0] Options: FeedReader.connStr: "Driver=PostgreSQL Unicode;pqopt={sslmode=require sslpassword=***};Port=5432")",
            R"([frame 0] Spaced: FeedReader.connStr: "host=db.invalid password=*** user=ann")",
        })
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
}

// Secrets the forms above do not reach: a connection URI as a whole pqopt
// value, which the PostgreSQL client library reads to its end (blanks
// included, so its query may follow one), an item four braces deep, and a
// password in a braced pqopt that the client library reads past a ';'.
TEST(ListingSecrets, AUriValueAndDeepBracesAreHidden) {
    const std::string folder = ::testing::TempDir() + "listing_secrets";
    std::filesystem::create_directories(folder);
    const struct {
        const char *name, *connStr, *listed;
    } cases[] = {
        {"Uri", "Driver=PostgreSQL Unicode;pqopt={postgresql://u:uri-pass@h/d x?password=uri-secret&a=1}",
         "Driver=PostgreSQL Unicode;pqopt={postgresql://u:***@h/d x?password=***&a=***}"},
        {"Bare", "Driver=PostgreSQL Unicode;pqopt=postgresql://h/d x?sslpassword=bare-secret;Port=1",
         "Driver=PostgreSQL Unicode;pqopt=postgresql://h/d x?sslpassword=***;Port=1"},
        {"Deep", "Driver=SQLite3;a={b={c={d={pwd=deep-secret}}}}", "Driver=SQLite3;a={b={c={d={pwd=***"},
        // The client library reads a braced option's value to the next blank.
        {"Options", "Driver=PostgreSQL Unicode;pqopt={sslmode=require password=Zq7;Kp9Wm port=1}",
         "Driver=PostgreSQL Unicode;pqopt={sslmode=require password=*** port=1}"},
    };
    std::string scene = R"({ "scene": "Secrets/Uri", "containers": [ )";
    for (const auto& c : cases)
        scene += std::string(c.name == cases[0].name ? "" : ", ") + R"({ "name": ")" + c.name +
                 R"(", "functions": [ { "plugin": "FeedReader", "params": { "queryMode": 1, "connStr": ")" + c.connStr +
                 R"(" } } ] })";
    std::ofstream(folder + "/uri_secrets.json") << scene << " ] }";
    const std::string output = fontis_test::runHost({KESTRA_HOST_PROGRAM, "run", folder + "/uri_secrets.json",
                                                     "--frames", "1", "--fps", "0", "--plugins", FONTIS_PLUGIN_DIR});
    for (const char* secret : {"uri-pass", "uri-secret", "bare-secret", "deep-secret", "Kp9Wm"})
        EXPECT_EQ(output.find(secret), std::string::npos) << secret << "\n" << output;
    for (const auto& c : cases) {
        const std::string line = std::string("[frame 0] ") + c.name + ": FeedReader.connStr: \"" + c.listed + "\"";
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
    }
}

// Host commands reach the host from any sender, and the host prints each one
// with its answer: a value set on a password parameter, the secret items of a
// connection string set by command and a password read back are printed as
// "***", as the listing shows them. The pool's DebugUDP print of each
// datagram, and of what a datagram's statements did, hides them the same way.
TEST(ListingSecrets, CommandsAndTheirAnswersAreShownWithSecretsHidden) {
    fontis_test::ListeningRun run("command_secrets.json", R"({ "scene": "Test/CommandSecrets", "functions": [
      { "plugin": "Fontis", "params": { "EnableUDP": true, "DebugUDP": true, "UDPHost": "127.0.0.1", "UDPPort": )",
                                  R"( } } ],
  "containers": [ { "name": "Reader", "functions": [ { "plugin": "FeedReader", "params": { "queryMode": 1 } } ] } ] })");
    ASSERT_TRUE(run.loaded()) << run.output();
    const std::string get = "0 Reader GET_OBJECT";
    ASSERT_TRUE(run.send(get, "command: \"" + get + "\" -> ok: \"#")) << run.output();
    const std::size_t at = run.output().find("-> ok: \"#") + 8;
    const std::string reader =
        "0 " + run.output().substr(at, run.output().find('"', at) - at) + "*FUNCTION*FeedReader*";
    const struct {
        std::string sent, printed;
    } commands[] = {
        {reader + "connStr SET Driver=SQLite3;Database=x.db;PWD=cmd-secret-1;UID=ann",
         reader + "connStr SET Driver=SQLite3;Database=x.db;PWD=***;UID=ann\" -> ok"},
        {reader + "password SET cmd-secret-2", reader + "password SET ***\" -> ok"},
        {reader + "password GET", reader + "password GET\" -> ok: \"***\""},
        {reader + "filename SET https://ann:cmd-secret-3@h.invalid/d.json?token=cmd-secret-4",
         reader + "filename SET https://ann:***@h.invalid/d.json?token=***\" -> ok"},
        {reader + "connStr SET Driver=PostgreSQL Unicode;pqopt={password=Zq7;cmd-secret-11}",
         reader + "connStr SET Driver=PostgreSQL Unicode;pqopt={password=***}\" -> ok"},
        {"0 #999999*FUNCTION*FeedReader*password SET cmd-secret-5", "password SET ***\" -> failed: "},
    };
    for (const auto& c : commands) EXPECT_TRUE(run.send(c.sent, c.printed)) << c.printed << "\n" << run.output();
    const std::string debugPrinted[] = {
        "Fontis UDP: " + reader + "password SET ***\n",
        "Fontis UDP: " + reader + "connStr SET Driver=SQLite3;Database=x.db;PWD=***;UID=ann\n",
    };
    for (const std::string& line : debugPrinted) EXPECT_NE(run.output().find(line), std::string::npos) << line;
    // Pool texts: a secret field's value, one in a statement that changes
    // nothing, and one in a text that does not parse; and a password that
    // the cut of what a line shows ends, its '@' past the cut: of the
    // datagram (2,000 bytes), of a statement that does not parse (60). The
    // datagram's cut lies inside the password, far enough from its end that
    // hiding the whole datagram before cutting it would show the '@' and
    // what follows it instead of the mark of the cut.
    const struct {
        std::string sent, printed;
    } texts[] = {
        {"dbPassword=cmd-secret-6;score=3", "Fontis UDP: dbPassword=***;score=3\n"},
        {"a.b.pwd=cmd-secret-7", "changed nothing"},
        {"pwd=cmd-secret-8;x={", "datagram does not parse: "},
        {"memo=" + std::string(1975, 'y') + " http://ann:cmd-secret-9@h/", " http://ann:***...\n"},
        {"x http://ann:cmd-secret-10" + std::string(60, 'z') + "@h/",
         "datagram does not parse: statement \"x http://ann:***...\" has no \"=\""},
    };
    for (const auto& t : texts) EXPECT_TRUE(run.send(t.sent, t.printed)) << t.printed << "\n" << run.output();
    EXPECT_EQ(run.output().find("cmd-secret"), std::string::npos) << run.output();
}

TEST(ListingSecrets, WhatIsHidden) {
    const struct {
        const char *name, *value, *listed;
    } cases[] = {
        {"password", "", ""},
        {"dbPassword", "x", "***"},
        {"apiToken", "x", "***"},
        {"api_key", "x", "***"},
        {"connStr", "host=db password=se cret user=u", "host=db password=*** cret user=u"},
        {"connStr", "host=db password='a b' user=u", "host=db password=*** user=u"},
        // Text after the closing quote is hidden with the value it follows.
        {"connStr", "host=db password='a b'c user=u", "host=db password=*** user=u"},
        {"connStr", "Server=s;Pwd=abc", "Server=s;Pwd=***"},
        {"connStr", "Server=s;PWD=;UID=u", "Server=s;PWD=;UID=u"},
        {"connStr", "PWD={a;b", "PWD=***"},
        {"connStr", "Uid=u;pqopt={password=s3}", "Uid=u;pqopt={password=***}"},
        {"connStr", "Uid=u;pqopt={password=Zq7;Kp9Wm}", "Uid=u;pqopt={password=***}"},
        {"connStr", "Server=s;ClientSecret=c;AuthToken={t;u}", "Server=s;ClientSecret=***;AuthToken=***"},
        {"filename", "ftp://u:p@h:21/x", "ftp://u:***@h:21/x"},
        {"filename", "http://h:80/a@b", "http://h:80/a@b"},
        {"filename", "http://user@h/x", "http://user@h/x"},
        {"filename", "http://h/x?a=1&b&c=#frag", "http://h/x?a=***&***&c=#frag"},
        {"postAction", "0 RENDERER*U SET http://h/x?k=v now", "0 RENDERER*U SET http://h/x?k=*** now"},
        {"headers", "A: 1\r\nno colon\r\n\r\n", "A: ***\r\n***\r\n\r\n"},
        {"xpath", "items[id=b]/pwd", "items[id=b]/pwd"},
        {"key", "secret-looking but not one", "secret-looking but not one"},
    };
    for (const auto& k : cases) EXPECT_EQ(kestra::host::listed_param_value(k.name, k.value, true), k.listed) << k.value;
    // Numbers and switches are never secrets, whatever their names.
    EXPECT_EQ(kestra::host::listed_param_value("useCustomHeaders", "1", false), "1");
}
