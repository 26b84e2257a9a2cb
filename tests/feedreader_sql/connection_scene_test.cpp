// SQL readers in scenes run by kestra-host against the PostgreSQL server of
// the test fixture and SQLite files: the string the reader opens is its own,
// written from the items as the driver reads them, so values the driver
// decodes or takes out of braces arrive as the sender meant them; a role that
// can act outside the database is refused before the query; a query ending in
// a line comment runs; a SQLite file that is not there is named with the
// folder it was looked for in.
#include <algorithm>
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
             "Open_READER_NUM_RECORDS=0;Failed to open recordset with query SELECT 'a' AS x /* note\\nThe PostgreSQL "
             "server does not read the query as one statement that gives rows, which is all a reader's query may "
             "be.\\nError\\n"},
            {"Lite", "Driver=SQLite3;Database=lite.db", "SELECT 'lite' AS x", "lite\""},
        });
}

// Roles that can act outside the database are refused before the query
// runs, which a role that may only read is not: a superuser opens connections
// of its own (dblink) that the reader's rolled-back transaction does not hold,
// and so does one whose logins start as a lesser role (its query could leave
// that role); a role that may create and grant roles, or may act as one,
// grants itself the program role through such a connection and runs a
// program on the server; members of the server's file and program roles
// reach files and programs themselves. A role that may replicate, or may act
// as one, makes replication slots that outlive the rollback; members of
// pg_signal_backend end other roles' sessions; a role that bypasses
// row-level security reads what it hides.
TEST_F(ReaderConnection, ARoleThatCanActOutsideTheDatabaseIsRefused) {
    // A connection of the role's own, for dblink.
    const auto own = [&](const std::string& user, const std::string& password) {
        return "'host=127.0.0.1 port=" + state["PORT"] + " dbname=" + state["DATABASE"] + " user=" + state[user] +
               " password=" + state[password] + "'";
    };
    const std::string deleted =
        "SELECT dblink_exec(" + own("SUPERUSER", "SUPERUSER_PASSWORD") + ", 'DELETE FROM quotes') AS x";
    const std::string leftRole =
        "SELECT (SELECT current_user FROM (SELECT set_config('role', 'none', true)) s)::text || "
        "query_to_xml('SELECT pg_read_file(''PG_VERSION'') AS v', false, false, '')::text AS x";
    const std::string creator = own("CREATOR_USER", "CREATOR_PASSWORD");
    const std::string ran = state["DIR"] + "/creator-ran";
    const std::string program = "SELECT dblink_exec(" + creator + ", 'GRANT pg_execute_server_program TO " +
                                state["CREATOR_USER"] + "') || dblink_exec(" + creator +
                                ", 'COPY (SELECT 1) TO PROGRAM ''touch " + ran + "''') AS x";
    // A slot made by the role itself, and by the role it acts as.
    const std::string slot =
        "SELECT slot_name::text AS x FROM pg_create_physical_replication_slot('fontis_kept', true)";
    const std::string actedSlot =
        "SELECT s.slot_name::text AS x FROM (SELECT set_config('role', 'fontis_replicators', false)) r, "
        "pg_create_physical_replication_slot('fontis_kept_too', true) s";
    const std::string plain = "SELECT current_user AS x";
    const std::string outside =
        "it can act outside the database (files, programs, connections of its own whose changes the reader's "
        "rollback does not undo)";
    const std::string slots =
        "it can make replication slots that outlive the reader's rollback and hold the server's WAL, and drop a "
        "standby's slot";
    const struct {
        const char* name;
        std::string user, password, query, what, does;
    } cases[] = {
        {"Super", "SUPERUSER", "SUPERUSER_PASSWORD", deleted, "is a superuser", outside},
        {"Masked", "MASKED_USER", "MASKED_PASSWORD", leftRole, "is a superuser", outside},
        {"Creator", "CREATOR_USER", "CREATOR_PASSWORD", program, "may create and grant roles (CREATEROLE)", outside},
        {"CreatorMember", "CREATOR_MEMBER_USER", "CREATOR_MEMBER_PASSWORD", plain,
         "may act as the role \\\"fontis_role_makers\\\", which may create and grant roles (CREATEROLE)", outside},
        {"Files", "FILES_USER", "FILES_PASSWORD", "SELECT pg_read_file('PG_VERSION') AS x",
         "is a member of pg_read_server_files", outside},
        {"Writer", "WRITER_USER", "WRITER_PASSWORD", plain, "is a member of pg_write_server_files", outside},
        {"Program", "PROGRAM_USER", "PROGRAM_PASSWORD", plain, "is a member of pg_execute_server_program", outside},
        {"Replicator", "REPLICATOR_USER", "REPLICATOR_PASSWORD", slot, "may replicate (REPLICATION)", slots},
        {"ReplicatorMember", "REPLICATOR_MEMBER_USER", "REPLICATOR_MEMBER_PASSWORD", actedSlot,
         "may act as the role \\\"fontis_replicators\\\", which may replicate (REPLICATION)", slots},
        {"Signaller", "SIGNALLER_USER", "SIGNALLER_PASSWORD",
         "SELECT pg_terminate_backend(pid)::text AS x FROM pg_stat_activity WHERE usename = '" + state["SUPERUSER"] +
             "'",
         "is a member of pg_signal_backend", "it can end other roles' sessions"},
        {"Rls", "RLS_USER", "RLS_PASSWORD", plain, "bypasses row-level security (BYPASSRLS)",
         "it reads the rows that row-level security keeps from other roles"},
    };
    std::vector<Reader> readers;
    for (const auto& c : cases)
        readers.push_back({c.name, postgres_fixture::connectionAs(state[c.user], state[c.password]), c.query,
                           std::string(c.name) + "_READER_NUM_RECORDS=0;Failed to open the connection string "});
    readers.push_back({"Reader", postgres_fixture::connection(), plain, "fontis_reader\""});
    // The reader's worker keeps ten reads waiting: scenes of ten readers.
    std::string output;
    for (std::size_t first = 0; first < readers.size(); first += 10)
        output += run("roles" + std::to_string(first) + ".json",
                      {readers.begin() + first, readers.begin() + std::min(first + 10, readers.size())});
    for (const auto& c : cases) {
        const std::string reason = "\\nError\\nThe PostgreSQL role \\\"" + state[c.user] + "\\\" " + c.what + ": " +
                                   c.does +
                                   ", which a reader's role may not. Log in with a role that may only read.\\n\"";
        EXPECT_NE(output.find(reason), std::string::npos) << c.name << ": " << reason << "\n" << output;
    }
    // Nothing any of them asked for happened.
    run("left.json", {{"Left", postgres_fixture::connection(),
                       "SELECT (SELECT count(*) FROM quotes)::text || '/' || pg_has_role('" + state["CREATOR_USER"] +
                           "', 'pg_execute_server_program', 'MEMBER')::text || '/' || (SELECT count(*) FROM "
                           "pg_replication_slots)::text AS x",
                       "1/false/0\""}});
    EXPECT_FALSE(fs::exists(ran));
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
