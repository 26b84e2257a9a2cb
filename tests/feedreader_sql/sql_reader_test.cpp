// The SQL source on SQLite files through the SQLite ODBC driver: every output
// mode, row ranges, empty results, missing keys, wrong tables, failed
// connections with their password hidden, dates, numbers, outside text that
// cannot run pool statements, and queries that cannot write.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "SqlTestSupport.h"
#include "common/ReaderText.h"
#include "connection/ConnectionCheck.h"
#include "fontis/Fontis.h"
#include "odbc/SqliteGuard.h"
#include "plugin/ReaderWorker.h"
#include "workbook/ExcelSource.h"

using namespace sql_test;
using feedreader::ReaderOptions;

namespace {

std::string databasePath() { return (std::filesystem::current_path() / "scores.db").string(); }

std::string sqlite() { return "Driver=SQLite3;Database=" + databasePath(); }

class SqliteReader : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::filesystem::remove(databasePath());
        runStatements(sqlite(), sqliteTables());
    }
};

std::string folderText(const std::filesystem::path& folder) {
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path());
        std::stringstream s;
        s << in.rdbuf();
        all += s.str();
    }
    return all;
}

}  // namespace

TEST_F(SqliteReader, CommonCases) { runCommonCases(sqlite()); }

TEST_F(SqliteReader, WrongTableReportsTheDriversDiagnostic) {
    const Answer a = run(options(sqlite(), "SELECT * FROM nope", 0));
    ASSERT_FALSE(a.ok);
    EXPECT_EQ(a.error,
              "Failed to open recordset with query SELECT * FROM nope\nError\n\tSQLSTATE = HY000\n\tNative code = "
              "1\n\tSource = [SQLite]\n\tDescription = no such table: nope (1)\n");
}

// The driver manager's own diagnostics: a data source of the set-up (the
// test's own, through ODBCINI) whose driver library is not there.
TEST_F(SqliteReader, ABadConnectionStringHidesThePassword) {
    const std::filesystem::path logs = std::filesystem::current_path() / "bad-connection-logs";
    std::filesystem::remove_all(logs);
    std::filesystem::create_directories(logs);
    const std::filesystem::path sources = std::filesystem::current_path() / "broken-sources.ini";
    std::ofstream(sources) << "[BrokenSource]\nDriver=/nonexistent/libnoodbc.so\n";
    struct SourcesFile {
        explicit SourcesFile(const std::string& path) { ::setenv("ODBCINI", path.c_str(), 1); }
        ~SourcesFile() { ::unsetenv("ODBCINI"); }
    } sourcesFile(sources.string());
    feedreader::WorkerConfig config;
    config.logFolder = logs.string();
    feedreader::FeedReaderThread worker(config);

    feedreader::CommandInputs in;
    in.queryMode = 1;
    in.connStr = "DSN=BrokenSource;Uid=u;PASSWORD=s3cret-1;pwd={s3cret;2}";
    in.query = "SELECT 1";
    in.table = "T";
    in.logLevel = feedreader::kDebug;
    std::string answer, error;
    EXPECT_FALSE(worker.execute(feedreader::buildCommandText(in), answer, error));
    EXPECT_EQ(answer, "");
    EXPECT_EQ(error.rfind("Failed to open the connection string DSN=BrokenSource;Uid=u;PASSWORD=***;pwd=***\n"
                          "Error\n\tSQLSTATE = ",
                          0),
              0u)
        << error;
    EXPECT_NE(error.find("\tSource = [unixODBC][Driver Manager]\n"), std::string::npos) << error;
    const std::string log = folderText(logs);
    EXPECT_NE(log.find("PASSWORD=***"), std::string::npos) << log;
    for (const std::string& text : {error, log}) {
        EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
    }
}

// SQLite reads the query itself, under the reader's rules: an action that
// does more than read is refused with what it is, and the driver runs one
// statement only; every form of reading passes. A statement that makes a file
// when it runs (VACUUM INTO, ATTACH) meets the rules at run time: no file.
TEST_F(SqliteReader, SqliteReadsTheQueryUnderTheRules) {
    const std::filesystem::path made = std::filesystem::current_path() / "made.db";
    const std::string path = made.string();
    const std::string change = "The query holds a change of a table, which a reader's query may not.";
    const std::string attach = "The query holds an ATTACH, DETACH or VACUUM, which a reader's query may not.";
    const std::string twoStatements =
        "Error\n\tSQLSTATE = HY000\n\tNative code = -1\n\tSource = [SQLite]\n"
        "\tDescription = only one SQL statement allowed";
    struct {
        std::string query, refusal;
    } cases[] = {
        {"INSERT INTO scores VALUES ('C', 7)", change},
        {"DELETE FROM scores", change},
        {"DROP TABLE scores", change},
        {"WITH x AS (SELECT 1) DELETE FROM scores", change},
        {"PRAGMA foreign_keys = 1", "The query holds a PRAGMA, which a reader's query may not."},
        {"BEGIN", "The query holds a transaction statement, which a reader's query may not."},
        {"CREATE TEMP VIEW v AS SELECT 1", change},
        {"VACUUM INTO '" + path + "'", attach},
        {"ATTACH '" + path + "' AS other", attach},
        {"/* a comment */ vacuum main INTO '" + path + "'", attach},
        {"SELECT 1 AS a; SELECT 2 AS b", twoStatements},
        {"SELECT 1; VACUUM INTO '" + path + "'", twoStatements},
        {"SELECT 1 /* /* */ ; VACUUM INTO '" + path + "' -- */", twoStatements},
        {"SELECT ';' AS \"a;\", Name AS [b;] FROM scores; ATTACH '" + path + "' AS other", twoStatements},
        {"SELECT 1 AS a; garbage", twoStatements},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(made);
        const Answer a = run(options(sqlite(), c.query, 1));
        EXPECT_FALSE(a.ok) << c.query;
        EXPECT_EQ(a.error.rfind("Failed to open recordset with query " + c.query + "\n" + c.refusal, 0), 0u) << a.error;
        EXPECT_FALSE(std::filesystem::exists(made)) << c.query;
    }
    EXPECT_EQ(run(options(sqlite(), "SELECT count(*) AS n FROM scores", 4)).text, "2");
    struct {
        const char* query;
        const char* answer;
    } queries[] = {
        {"-- scores\n/* count */ select count(*) AS n FROM scores", "2"},
        {"WITH s AS (SELECT * FROM scores) SELECT Name, 'x;y' FROM s WHERE Score > 4;", "B|x;y"},
        {"SELECT column1 AS v FROM (VALUES ('v'));", "v"},
        {"/* first */ SELECT 'a;b' AS s -- and last", "a;b"},
    };
    for (const auto& q : queries) {
        const Answer a = run(options(sqlite(), q.query, 4));
        EXPECT_TRUE(a.ok) << q.query << "\n" << a.error;
        EXPECT_EQ(a.text, q.answer) << q.query;
    }
}

// A connection string holds only what reading needs, per driver; the others
// are refused whatever their spelling, also where one reader of the string
// finds them inside another item's braces or quotes.
TEST(ConnectionString, OnlyTheItemsReadingNeedsPass) {
    const std::vector<feedreader::odbc::InstalledDriver> drivers = {
        {"SQLite3", "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so"},
        {"PostgreSQL Unicode", "psqlodbcw.so"},
        {"Other DB", "/opt/other/libotherodbc.so"}};
    const std::vector<feedreader::odbc::DataSource> sources = {
        {"Scores", "SQLite3"},
        {"Pg", "PostgreSQL Unicode"},
        {"ByPath", "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so"}};
    const std::string sqliteItems =
        "for the driver \"SQLite3\" holds only Driver, DSN, UID, PWD, Database, Timeout, StepAPI, NoTXN, ShortNames, "
        "LongNames, NoCreat, NoWCHAR, BigInt and JDConv.";
    const std::string pqopt = "The pqopt option ";
    const std::string unreadable =
        "The connection string item pqopt is refused: the PostgreSQL client library cannot read it as connection "
        "options.";
    struct {
        std::string connection;
        std::string refusal;  // the refusal starts with this; empty: opened as `opened`
        std::string opened;
    } cases[] = {
        // The string opened is the reader's own, written from the items as
        // the driver reads them.
        {"Driver=SQLite3;Database=:memory:", "", "NoCreat=1;Driver=SQLite3;Database=:memory:"},
        {"driver = {sqlite3} ; database=:memory:;Timeout=500;BigInt=1", "",
         "NoCreat=1;driver=sqlite3;database=:memory:;Timeout=500;BigInt=1"},
        // The SQLite driver knows no braces: they are part of the value.
        {"Driver=SQLite3;Database={:memory:}", "The SQLite database file \"{:memory:}\" in the working folder ", ""},
        {"driver={postgresql unicode};Server=h;Pwd={a;b}", "",
         "driver=postgresql unicode;Server=h;Pwd={a;b};Debug=0;CommLog=0;UseDeclareFetch=1;Fetch=100"},
        // The PostgreSQL driver reads braces: a password may hold ';' and '='.
        {"Driver=PostgreSQL Unicode;Pwd={a;Debug=1}", "",
         "Driver=PostgreSQL Unicode;Pwd={a;Debug=1};Debug=0;CommLog=0;UseDeclareFetch=1;Fetch=100"},
        {"Driver=PostgreSQL Unicode;Server=h;pqopt={sslmode=require connect_timeout = 5}", "",
         "Driver=PostgreSQL Unicode;Server=h;pqopt={sslmode=require connect_timeout = "
         "5};Debug=0;CommLog=0;UseDeclareFetch=1;Fetch=100"},
        {"DSN=Scores;Uid=u", "", "NoCreat=1;DSN=Scores;Uid=u"},
        {"DSN=Pg;Uid=u;SSLmode=require", "",
         "DSN=Pg;Uid=u;SSLmode=require;Debug=0;CommLog=0;UseDeclareFetch=1;Fetch=100"},
        // A data source the set-up does not list, or none and no driver, would
        // open the driver manager's default data source.
        {"DSN=Nowhere;Uid=u;Pwd=p",
         "The data source \"Nowhere\" is no data source the ODBC set-up lists: name one it lists, or the driver.", ""},
        {"Driver=SQLite3;DSN=Nowhere;Database=:memory:", "The data source \"Nowhere\" is no data source", ""},
        {"DSN=;Uid=u", "The data source \"\" is no data source the ODBC set-up lists", ""},
        {"Driver=SQLite3;Database=x;PWD={p;DSN=Hidden}",
         "The connection string item inside the value of PWD names a data source the ODBC set-up does not list.", ""},
        {"Database=d;Uid=u;Pwd=p",
         "The connection string names no driver (Driver) and no data source (DSN): a reader's connection string "
         "names one of them.",
         ""},
        // A data source may name its driver's library.
        {"DSN=ByPath;Database=:memory:", "", "NoCreat=1;DSN=ByPath;Database=:memory:"},
        {"Driver=Other DB;Database=d;Server=s;Port=1;Password=p", "",
         "Driver=Other DB;Database=d;Server=s;Port=1;Password=p"},
        // Items that load code.
        {"Driver=SQLite3;Database=x;LoadExt=/tmp/lib.so",
         "The connection string item LoadExt is refused: a reader's "
         "connection string " +
             sqliteItems,
         ""},
        {"Driver=SQLite3; loadext =/tmp/lib.so", "The connection string item loadext is refused", ""},
        // Whatever quotes a stricter reader sees, the SQLite driver splits at ';'.
        {"Driver=SQLite3;Database=\"x;LoadExt=/tmp/lib.so\"", "The connection string item LoadExt is refused", ""},
        {"Driver=/tmp/lib.so;Database=x", "The driver \"/tmp/lib.so\" is no installed ODBC driver.", ""},
        {"Driver={libsqlite3odbc.so};Database=x", "The driver \"libsqlite3odbc.so\" is no installed ODBC driver.", ""},
        {"Driver=SQLite3;Database=x;DRIVER=/tmp/lib.so", "The driver \"/tmp/lib.so\" is no installed ODBC driver.", ""},
        {"Driver=SQLite3;Database={x;Driver=/tmp/lib.so}", "The driver \"/tmp/lib.so}\" is no installed ODBC driver.",
         ""},
        {"FILEDSN=/tmp/x.dsn", "The connection string item FILEDSN is refused", ""},
        {"Driver=SQLite3;SaveFile=/tmp/x.dsn", "The connection string item SaveFile is refused", ""},
        // Items that make a driver write files.
        {"Driver=SQLite3;Database=x;Tracefile=/tmp/t", "The connection string item Tracefile is refused", ""},
        {"Driver=SQLite3;Database={x;TRACEFILE=/tmp/t}", "The connection string item TRACEFILE is refused", ""},
        {"DSN=Scores;Tracefile=/tmp/t", "The connection string item Tracefile is refused", ""},
        {"Driver=SQLite3;Database=x;JournalMode=WAL", "The connection string item JournalMode is refused", ""},
        {"Driver=PostgreSQL Unicode;Server=h;Debug=1;CommLog=1",
         "The connection string item Debug is refused: a "
         "reader's connection string for the driver "
         "\"PostgreSQL Unicode\" holds only Driver, DSN, UID, "
         "PWD, Server,",
         ""},
        {"DSN=Pg;CommLog=1", "The connection string item CommLog is refused", ""},
        // The PostgreSQL driver takes a brace only right after '=' and knows
        // no quotes: what it reads as items is checked too.
        {"Driver=PostgreSQL Unicode;Server=h;BoolsAsChar= {1;ConnSettings=DELETE FROM t;}",
         "The connection string item ConnSettings is refused", ""},
        {"Driver=PostgreSQL Unicode;Server=h;BoolsAsChar=\"1;Debug=1;\"", "The connection string item Debug is refused",
         ""},
        // A doubled brace stands for one; the value ends at the single one.
        {"Driver=PostgreSQL Unicode;Pwd={a}};CommLog=1}", "",
         "Driver=PostgreSQL Unicode;Pwd={a}};CommLog=1};Debug=0;CommLog=0;UseDeclareFetch=1;Fetch=100"},
        {"Driver=PostgreSQL Unicode;Pwd={a}}",
         "The connection string is refused: for the driver \"PostgreSQL Unicode\" a value in braces ends with a "
         "'}' that is not doubled",
         ""},
        {"Driver=PostgreSQL Unicode;Pwd={a}b}", "The connection string is refused: for the driver", ""},
        {"Driver=PostgreSQL Unicode;Pwd={a", "The connection string is refused: for the driver", ""},
        // Text inside a password is never shown, not even a key.
        {"Driver=SQLite3;Database=x;PWD={hunter2;TopSecretPart=rest}",
         "The connection string item inside the value of PWD is refused", ""},
        {"Driver=SQLite3;Database=x;PWD=\"pa;Driver=Word42\"",
         "The connection string item inside the value of PWD names a driver that is not installed.", ""},
        // The driver's short names for its items are none of the listed.
        {"Driver=PostgreSQL Unicode;Server=h;B2=1", "The connection string item B2 is refused", ""},
        {"Driver=PostgreSQL Unicode;ConnSettings={SET x TO 1}", "The connection string item ConnSettings is refused",
         ""},
        // Connection options that name files or load code, read as the
        // PostgreSQL client library reads them: one it does not know is a
        // text it cannot read.
        {"Driver=PostgreSQL Unicode;pqopt={sslkeylogfile=/tmp/k}", unreadable, ""},
        {"Driver=PostgreSQL Unicode;pqopt={sslrootcert=/tmp/k}",
         pqopt + "sslrootcert is refused: pqopt holds only "
                 "sslmode, connect_timeout,",
         ""},
        {"Driver=PostgreSQL Unicode;pqopt={sslmode=require passfile='/tmp/p'}", pqopt + "passfile is refused", ""},
        {"Driver=PostgreSQL Unicode;pqopt={service=x}", pqopt + "service is refused", ""},
        {"Driver=PostgreSQL Unicode;pqopt={sslkey=engine:e:k}", pqopt + "sslkey is refused", ""},
        {"Driver=PostgreSQL Unicode;pqopt={sslcert = /tmp/c}", pqopt + "sslcert is refused", ""},
        // The next option may follow a closing quote at once; a word that
        // does, without '=', is a text the client library cannot read.
        {"Driver=PostgreSQL Unicode;pqopt={sslmode='require'passfile=/x}", pqopt + "passfile is refused", ""},
        {"Driver=PostgreSQL Unicode;pqopt={sslmode='require'x}", unreadable, ""},
        {"Driver=PostgreSQL Unicode;pqopt={sslmode='require}", unreadable, ""},
        // A connection URI: its query, after a blank or percent-encoded, is
        // the client library's too.
        {"Driver=PostgreSQL Unicode;pqopt={postgresql:///d x?sslmode=require&ssl%6Bey=e:k}",
         "The pqopt options dbname and sslkey are refused", ""},
        {"Driver=PostgreSQL Unicode;pqopt={postgresql://?sslmode=require&connect_timeout=3}", "",
         "Driver=PostgreSQL "
         "Unicode;pqopt={postgresql://"
         "?sslmode=require&connect_timeout=3};Debug=0;CommLog=0;UseDeclareFetch=1;Fetch=100"},
        {"Driver=PostgreSQL Unicode;pqopt={sslmode=require sslmode='verify-full' sslcert=/c sslcert=''}",
         pqopt + "sslcert is refused", ""},
        // The PostgreSQL driver decodes its password, pqopt and ConnSettings
        // when they are not in braces ('+' a blank, "%XX" a byte): they are
        // checked decoded and handed over in braces, which it does not decode.
        {"Driver=PostgreSQL Unicode;Server=h;pqopt=application_name=x+sslkey%3D/tmp/x.so:k+sslcert%3D/tmp/c",
         "The pqopt options sslcert and sslkey are refused", ""},
        {"Driver=PostgreSQL Unicode;Server=h;pqopt=application_name=x%20sslkey%3d/tmp/x.so:k",
         pqopt + "sslkey is refused", ""},
        {"Driver=PostgreSQL Unicode;pqopt=postgresql%3A%2F%2Fh%2Fd%3Fsslkey%3De:k",
         "The pqopt options dbname, host and sslkey are refused", ""},
        {"Driver=PostgreSQL Unicode;Server=h;pqopt=application_name='x+y%7D'%20connect_timeout=%35;Pwd=a+b%3B%7Bc", "",
         "Driver=PostgreSQL Unicode;Server=h;pqopt={application_name='x y}}' connect_timeout=5};Pwd={a "
         "b;{c};Debug=0;CommLog=0;UseDeclareFetch=1;Fetch=100"},
        // Other values are not decoded.
        {"Driver=PostgreSQL Unicode;Server=h%41;Database=d+%41", "",
         "Driver=PostgreSQL Unicode;Server=h%41;Database=d+%41;Debug=0;CommLog=0;UseDeclareFetch=1;Fetch=100"},
        // A '%' the driver would read past the value or as its end.
        {"Driver=PostgreSQL Unicode;pqopt=application_name=x%4",
         "The connection string item pqopt is refused: the PostgreSQL driver reads \"%XX\"", ""},
        {"Driver=PostgreSQL Unicode;Pwd=a%zzb", "The connection string item Pwd is refused: the PostgreSQL driver", ""},
        {"Driver=PostgreSQL Unicode;Pwd=a%00b", "The connection string item Pwd is refused: the PostgreSQL driver", ""},
        {"Driver=PostgreSQL Unicode;ConnSettings=SET+x%3D1", "The connection string item ConnSettings is refused", ""},
        {std::string("Driver=PostgreSQL Unicode;Server=h") + '\0' + ";Database=d",
         "The connection string is refused: it holds a NUL", ""},
        // A database name the client library would expand is checked as
        // what it would give.
        {"Driver=PostgreSQL Unicode;Server=h;Database=scores", "",
         "Driver=PostgreSQL Unicode;Server=h;Database=scores;Debug=0;CommLog=0;UseDeclareFetch=1;Fetch=100"},
        {"Driver=PostgreSQL Unicode;Server=h;Database=postgresql://h/d?sslkey=e:k",
         "The connection string item Database is refused: read as a connection string it gives sslkey, and", ""},
        {"Driver=PostgreSQL Unicode;Server=h;Database=postgres://h/d?sslkey=e:k",
         "The connection string item Database is refused: read as a connection string it gives sslkey, and", ""},
        {"Driver=PostgreSQL Unicode;Server=h;Database=postgres://h/d?sslkey%3De:k",
         "The connection string item Database is refused: the PostgreSQL client library cannot read it", ""},
        {"Driver=PostgreSQL Unicode;Server=h;Database=dbname=d sslcert=/c",
         "The connection string item Database is refused: read as a connection string it gives sslcert", ""},
        // Braces around a value the driver takes as written stay part of it.
        {"Driver=PostgreSQL Unicode;Server=h;Database={dbname=d sslcert=/c}",
         "The connection string item Database is refused: the PostgreSQL driver takes its value as written, braces "
         "included",
         ""},
        {"Driver=PostgreSQL Unicode;UID={u}", "The connection string item UID is refused: the PostgreSQL driver", ""},
        {"Driver=PostgreSQL Unicode;Server=h;Database=a=b",
         "The connection string item Database is refused: the PostgreSQL client library cannot read it", ""},
        {"Driver=PostgreSQL Unicode;Server=h;Database=dbname=d sslmode=require", "",
         "Driver=PostgreSQL Unicode;Server=h;Database=dbname=d "
         "sslmode=require;Debug=0;CommLog=0;UseDeclareFetch=1;Fetch=100"},
        // A driver not named first still counts: the SQLite driver splits
        // the braces of a PostgreSQL reading.
        {"Driver=SQLite3;Driver=PostgreSQL Unicode;Database=x;UID={u;LoadExt=/tmp/lib.so}",
         "The connection string item LoadExt is refused", ""},
        {"Driver=PostgreSQL Unicode;Driver=SQLite3;Database=x;UID={u;LoadExt=/tmp/lib.so}",
         "The connection string item LoadExt is refused", ""},
        {"Driver=SQLite3;Driver=PostgreSQL Unicode;Database={x;LoadExt=/tmp/lib.so}",
         "The connection string item LoadExt is refused", ""},
        // One driver reads the string.
        {"Driver=SQLite3;Driver=PostgreSQL Unicode;Database=:memory:",
         "The connection string is refused: it names the drivers \"SQLite3\" and \"PostgreSQL Unicode\"", ""},
        {"DSN=Scores;Driver=SQLite3;Database=:memory:", "", "NoCreat=1;DSN=Scores;Driver=SQLite3;Database=:memory:"},
        // A driver that is no installed one is not quoted when it holds a secret.
        {"Driver={NoSuchDriver;PWD=s3cret-one};Database=x",
         "The connection string item Driver names a driver that is not installed.", ""},
        // Every named driver must take an item.
        {"Driver=SQLite3;Driver=PostgreSQL Unicode;Database=x;Server=h",
         "The connection string item Server is "
         "refused: a reader's connection string " +
             sqliteItems,
         ""},
        {"Driver=Other DB;Trace=1", "The connection string item Trace is refused", ""},
    };
    for (const auto& c : cases) {
        const feedreader::CheckedConnection checked = feedreader::checkConnection(c.connection, drivers, sources);
        EXPECT_EQ(checked.refusal.substr(0, c.refusal.size()), c.refusal) << c.connection;
        EXPECT_EQ(checked.refusal.empty(), c.refusal.empty()) << c.connection << "\n" << checked.refusal;
        if (checked.refusal.empty()) {
            EXPECT_EQ(checked.opened, c.opened) << c.connection;
        }
        for (const char* secret : {"hunter2", "TopSecret", "Word42", "s3cret"})
            EXPECT_EQ(checked.refusal.find(secret), std::string::npos) << checked.refusal;
    }
    // The driver set-up of this machine lists the drivers the tests use, each
    // with its library.
    const std::vector<feedreader::odbc::InstalledDriver> installed = feedreader::odbc::installedDrivers();
    const auto family = [&](const char* name) {
        const auto d = std::find_if(installed.begin(), installed.end(), [&](const auto& i) { return i.name == name; });
        EXPECT_NE(d, installed.end()) << name;
        return d == installed.end() ? feedreader::DriverFamily::Other : feedreader::familyOfLibrary(d->library);
    };
    EXPECT_EQ(family("SQLite3"), feedreader::DriverFamily::SQLite);
    EXPECT_EQ(family("PostgreSQL Unicode"), feedreader::DriverFamily::PostgreSQL);
}

// The answer goes through a real pool: the doubled quotes and the statement in
// the cell stay inside the value.
TEST_F(SqliteReader, CellTextCannotRunPoolStatements) {
    const Answer a = run(options(sqlite(), "SELECT * FROM quotes", 2));
    ASSERT_TRUE(a.ok) << a.error;
    Fontis pool{"Fontis"};
    for (const char* path : {"string:x", "node:T/string:Name", "node:T/string:Note"})
        ASSERT_NE(pool.getField(path, 0, 1), nullptr);
    std::string before, value;
    ASSERT_TRUE(pool.getFieldData("x", &before));
    pool.parseCommand(a.text.c_str(), 0);
    ASSERT_TRUE(pool.getFieldData("x", &value));
    EXPECT_EQ(value, before) << a.text;
    ASSERT_TRUE(pool.getFieldData("T/Note", &value)) << a.text;
    EXPECT_EQ(value, "say \"'hi\"';x=1;");
}

TEST_F(SqliteReader, NamesThatAreNoFieldNamesAreSkipped) {
    std::vector<std::string> skipped;
    const auto collect = [&](std::string_view name) { skipped.emplace_back(name); };
    feedreader::odbc::Connection c;
    feedreader::odbc::Failure f;
    ASSERT_TRUE(c.open(sqlite(), true, f));
    feedreader::odbc::Statement s(c);
    ASSERT_TRUE(s.execute("SELECT \"Name\" AS \"a;b\", \"Score\", 'x,y' AS \"Name\" FROM scores ORDER BY 2", f));
    std::string answer, error;
    ReaderOptions o = options(sqlite(), "", 0);
    ASSERT_TRUE(feedreader::writeSqlAnswer(s, o, answer, error, collect)) << error;
    // The column "a;b" gives no item; the key "x,y", which no statement
    // carries, gives no row.
    EXPECT_EQ(answer, "");
    EXPECT_EQ(skipped, (std::vector<std::string>{"a;b", "x,y", "x,y"}));

    feedreader::odbc::Statement again(c);
    ASSERT_TRUE(again.execute("SELECT \"Name\" AS \"a;b\", \"Score\" FROM scores ORDER BY 2", f));
    o.TGT_MODE = 1;
    answer.clear();
    ASSERT_TRUE(feedreader::writeSqlAnswer(again, o, answer, error, collect)) << error;
    EXPECT_EQ(answer, R"(T[0]={{Score=""3"";};};T[1]={{Score=""5"";};};READER_NUM_RECORDS=2;)");
}

TEST_F(SqliteReader, AStoppedWorkerEndsTheReadBetweenRecords) {
    feedreader::odbc::Connection c;
    feedreader::odbc::Failure f;
    ASSERT_TRUE(c.open(sqlite(), true, f));
    feedreader::odbc::Statement s(c);
    ASSERT_TRUE(s.execute("SELECT * FROM scores", f));
    const std::atomic<bool> stop{true};
    std::string answer, error;
    EXPECT_FALSE(feedreader::writeSqlAnswer(s, options(sqlite(), "", 1), answer, error, {}, &stop));
    EXPECT_EQ(error, "The read was stopped.\n");
    EXPECT_EQ(answer, "");
}

TEST_F(SqliteReader, KeysFollowTheEncodingAndCellsStayUtf8) {
    ReaderOptions o = options(sqlite(), "SELECT 'Å' AS \"Name\", 1 AS \"Score\"", 0);
    o.ENCODING = 2;
    Answer a = run(o);
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_EQ(a.text, "T[\xC5]={{Name=\"\"\xC3\x85\"\";Score=\"\"1\"\";};};");
    o.ENCODING = 0;
    EXPECT_EQ(run(o).text, "T[\xC3\x85]={{Name=\"\"\xC3\x85\"\";Score=\"\"1\"\";};};");
}

TEST_F(SqliteReader, LongTextsAreReadWhole) {
    const std::string long_text(20000, 'z');
    const Answer a = run(options(sqlite(), "SELECT '" + long_text + "' AS v", 4));
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_EQ(a.text, long_text);
    // Up to the cell cap (in UTF-16 bytes) and no further.
    const std::size_t capChars = feedreader::kMaxSqlCellBytes / 2;
    for (std::size_t chars : {capChars - 2, capChars + 200000}) {
        const Answer b = run(options(sqlite(), "SELECT printf('%.*c', " + std::to_string(chars) + ", '0') AS v", 4));
        ASSERT_TRUE(b.ok) << b.error;
        EXPECT_EQ(b.text, std::string(std::min(chars, capChars), '0')) << chars;
    }
}

// Forty records of two million characters are more than an answer may hold,
// also when a field array gathers its values before it writes them.
// The time bound is raised: on a loaded machine it could come first.
TEST_F(SqliteReader, AFieldArrayPastTheAnswerCapFails) {
    feedreader::TransferLimits unhurried;
    unhurried.totalTimeoutMs = 600000;
    const Answer a = run(options(sqlite(),
                                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                                 "SELECT printf('%.*c', 2000000, '0') AS \"Name\" FROM n",
                                 3),
                         ".", unhurried);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.error, "The answer is larger than 64 MiB.\n");
    EXPECT_EQ(a.text, "");
}

TEST(ReaderText, NumbersAndEncodings) {
    struct {
        double value;
        const char* text;
    } cases[] = {{3, "3"},     {1234567.89, "1234567.89"}, {-0.25, "-0.25"}, {1e21, "1e+21"},
                 {0.1, "0.1"}, {1700000000, "1700000000"}, {-3, "-3"},       {123456789012345.0, "123456789012345"}};
    for (const auto& c : cases) EXPECT_EQ(feedreader::numberText(c.value), c.text) << c.text;
    EXPECT_EQ(feedreader::numberText(0.1f), "0.1");
    struct {
        const char* text;
        const char* shown;
    } decimals[] = {{"99999999999999999999", "99999999999999999999"},
                    {"-12.50", "-12.5"},
                    {"3.00", "3"},
                    {"-0.00", "0"},
                    {"007", "7"},
                    {" 1234567.89 ", "1234567.89"},
                    {"NaN", "nan"},
                    {"Infinity", "inf"},
                    {"1.5E+3", "1500"},
                    {"", ""},
                    {"-", "-"},
                    {"12.", "12"},
                    {"abc", "abc"}};
    for (const auto& d : decimals) EXPECT_EQ(feedreader::decimalText(d.text), d.shown) << d.text;
    EXPECT_EQ(feedreader::numberText(1e10f), "1e+10");
    EXPECT_EQ(feedreader::toReaderText(u"a\u00E9\u20AC\U0001F600", 2), "a\xE9??");
    EXPECT_EQ(feedreader::toReaderText(u"a\u00E9", 0), "a\xC3\xA9");
    EXPECT_EQ(feedreader::toReaderText(u"a\u00E9", 1), "a\xC3\xA9");
}

TEST(ConnectionString, ValuesAndTheExcelProvider) {
    const std::string ace =
        "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=/d/book;x.xlsx;Extended Properties=\"Excel 12.0 Xml;HDR=YES\";";
    EXPECT_TRUE(feedreader::isExcelConnection(ace));
    EXPECT_TRUE(feedreader::isExcelConnection("provider = microsoft.ace.oledb.16.0 ; data source=x"));
    EXPECT_FALSE(feedreader::isExcelConnection("Driver=SQLite3;Database=x;Provider2=Microsoft.ACE.OLEDB.12.0"));
    EXPECT_FALSE(feedreader::isExcelConnection("Driver=SQLite3;Database=Provider=Microsoft.ACE.OLEDB.12.0"));
    EXPECT_EQ(feedreader::connectionValue(ace, "extended properties"), "Excel 12.0 Xml;HDR=YES");
    EXPECT_EQ(feedreader::connectionValue("A={x;}}y};B=2", "b"), "2");
    EXPECT_EQ(feedreader::connectionValue("A={x;}}y};B=2", "A"), "x;}y");
    EXPECT_EQ(feedreader::connectionValue("A=1", "B"), "");
}
