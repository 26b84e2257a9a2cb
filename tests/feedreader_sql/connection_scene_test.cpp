// SQL readers in scenes run by kestra-host against the PostgreSQL server of
// the test fixture and SQLite files: the string the reader opens is its own,
// written from the items as the driver reads them, so values the driver
// decodes or takes out of braces arrive as the sender meant them; a role that
// can act outside the database is refused before the query; a query ending in
// a line comment runs; a SQLite file that is not there is named with the
// folder it was looked for in.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "PostgresFixture.h"
#include "ReaderScene.h"
#include "ReaderSceneRun.h"

namespace fs = std::filesystem;

namespace {

struct Reader {
    std::string name, connStr, query;
    std::string shown;  // what its console field shows (its start, for a failure)
};

std::string consoleChange(const std::string& name) { return name + "/Console: geometry TEXT.text: \"\" -> \""; }

// Runs the readers in one scene until each console shows what it should.
std::string run(const std::string& file, const std::vector<Reader>& readers) {
    std::vector<std::string> containers, shown;
    for (const Reader& r : readers) {
        containers.push_back(reader_scene::readerContainer(
            r.name, reader_scene::sqlParams(r.connStr, r.query) + R"(, "mode": 4, "logLevel": 0)"));
        shown.push_back(consoleChange(r.name) + r.shown);
    }
    std::ofstream(fs::current_path() / file) << reader_scene::sceneText("Test/Connection", containers);
    const std::string output = reader_scene::runUntilShown(fs::current_path().string(), file, shown);
    for (const std::string& s : shown) EXPECT_NE(output.find(s), std::string::npos) << s << "\n" << output;
    return output;
}

// Every byte but letters and digits as "%XX".
std::string percentEncoded(const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

// In braces, every '}' doubled.
std::string braced(const std::string& text) {
    std::string out = "{";
    for (char c : text) out += c == '}' ? std::string("}}") : std::string(1, c);
    return out + "}";
}

class ReaderConnection : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(state["PORT"].empty()) << "the PostgreSQL fixture did not start"; }

    std::map<std::string, std::string> state = postgres_fixture::state();
};

}  // namespace

TEST_F(ReaderConnection, ValuesArriveAsTheDriverReadsThem) {
    const std::string reader = postgres_fixture::connection();
    const std::string name = "SELECT current_setting('application_name') AS x";
    const std::string password = state["BRACES_PASSWORD"];  // holds ';', braces, '=', '%' and '+'
    ASSERT_EQ(password, "p;w}d {x}}y=z%41+b");
    std::ofstream(fs::current_path() / "lite.db");  // an empty file is an empty database
    run("values.json",
        {
            // pqopt without braces is decoded, with braces taken as written.
            {"Plus", reader + "pqopt=application_name='a+b'", name, "a b\""},
            {"Percent", reader + "pqopt=application_name='a%20b%3Dc%25'", name, "a b=c%\""},
            {"Braces", reader + "pqopt=application_name=%7Bx%7D", name, "{x}\""},
            {"Inner", reader + "pqopt={application_name='a{b}}c+%41'}", name, "a{b}c+%41\""},
            {"Closing", reader + "pqopt={application_name=x}}}", name, "x}\""},
            // The password likewise, whatever it holds.
            {"Word", postgres_fixture::connectionAs(state["BRACES_USER"], braced(password)), "SELECT current_user AS x",
             "fontis_braces\""},
            {"Encoded", postgres_fixture::connectionAs(state["BRACES_USER"], percentEncoded(password)),
             "SELECT current_user AS x", "fontis_braces\""},
            // The driver reads the answer through a cursor whose text goes on
            // after the query's.
            {"Comment", reader, "SELECT 'a' AS x -- note", "a\""},
            {"Open", reader, "SELECT 'a' AS x /* note",
             "Open_READER_NUM_RECORDS=0;Failed to open recordset with query SELECT 'a' AS x /* note\\nError\\n"},
            {"Lite", "Driver=SQLite3;Database=lite.db", "SELECT 'lite' AS x", "lite\""},
        });
}

// A superuser opens connections of its own (dblink) that the reader's
// rolled-back transaction does not hold, and members of the server's file
// roles read files: refused before the query runs, which a role that may
// only read is not. A superuser whose logins start as a lesser role is
// refused too: its query could leave that role and read the server's files.
TEST_F(ReaderConnection, ARoleThatCanActOutsideTheDatabaseIsRefused) {
    const std::string super = postgres_fixture::connectionAs(state["SUPERUSER"], state["SUPERUSER_PASSWORD"]);
    const std::string deleted = "SELECT dblink_exec('host=127.0.0.1 port=" + state["PORT"] +
                                " dbname=" + state["DATABASE"] + " user=" + state["SUPERUSER"] +
                                " password=" + state["SUPERUSER_PASSWORD"] + "', 'DELETE FROM quotes') AS x";
    const std::string leftRole =
        "SELECT (SELECT current_user FROM (SELECT set_config('role', 'none', true)) s)::text || "
        "query_to_xml('SELECT pg_read_file(''PG_VERSION'') AS v', false, false, '')::text AS x";
    const std::string refused = "_READER_NUM_RECORDS=0;Failed to open the connection string ";
    const std::string output =
        run("roles.json", {
                              {"Super", super, deleted, "Super" + refused},
                              {"Files", postgres_fixture::connectionAs(state["FILES_USER"], state["FILES_PASSWORD"]),
                               "SELECT current_user AS x", "Files" + refused},
                              {"Masked", postgres_fixture::connectionAs(state["MASKED_USER"], state["MASKED_PASSWORD"]),
                               leftRole, "Masked" + refused},
                              {"Reader", postgres_fixture::connection(), "SELECT current_user AS x", "fontis_reader\""},
                          });
    for (const std::string& reason : {
             std::string("\\nError\\nThe PostgreSQL role \\\"fontis\\\" is a superuser: it can act outside the "
                         "database (files, programs, connections of its own whose changes the reader's rollback "
                         "does not undo), which a reader's role may not. Log in with a role that may only read."),
             std::string("\\nError\\nThe PostgreSQL role \\\"fontis_files\\\" is a member of pg_read_server_files: "
                         "it can act outside the database"),
             std::string("\\nError\\nThe PostgreSQL role \\\"fontis_masked\\\" is a superuser: it can act outside "
                         "the database"),
         })
        EXPECT_NE(output.find(reason), std::string::npos) << reason << "\n" << output;
    run("left.json", {{"Left", postgres_fixture::connection(), "SELECT count(*) AS n FROM quotes", "1\""}});
}

TEST_F(ReaderConnection, AMissingSqliteFileIsNamedWithTheWorkingFolder) {
    fs::remove(fs::current_path() / "electon.db");
    const std::string output = run(
        "missing.json", {{"Missing", "Driver=SQLite3;Database=electon.db", "SELECT 1 AS x",
                          "Missing_READER_NUM_RECORDS=0;Failed to open the connection string "
                          "Driver=SQLite3;Database=electon.db\\nError\\nThe SQLite database file \\\"electon.db\\\" "
                          "in the working folder " +
                              fs::current_path().string() + ": No such file or directory"}});
    EXPECT_NE(output.find("FeedReader on container \"Missing\": the read failed: Failed to open the connection string "
                          "Driver=SQLite3;Database=electon.db\\nError\\nThe SQLite database file \"electon.db\" in "
                          "the working folder " +
                          fs::current_path().string() + ": No such file or directory"),
              std::string::npos)
        << output;
    EXPECT_FALSE(fs::exists(fs::current_path() / "electon.db"));
}
