// The SQL source against a real PostgreSQL server on loopback (started by the
// test fixture, postgres_fixture.sh): the same table of cases as SQLite, a
// refused password, the server's own diagnostics, read-only queries and a
// long query cancelled by a stop.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "PostgresFixture.h"
#include "SqlTestSupport.h"

using namespace sql_test;

namespace {

std::string postgres(const std::string& password = {}) { return postgres_fixture::connection(password); }

class PostgresReader : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(postgres_fixture::state()["PORT"].empty()) << "the PostgreSQL fixture did not start";
    }
};

}  // namespace

TEST_F(PostgresReader, CommonCases) { runCommonCases(postgres()); }

TEST_F(PostgresReader, AWrongPasswordIsRefusedAndHidden) {
    const Answer a = run(options(postgres("Wrong-Secret-9"), "SELECT 1", 1));
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.text, "");
    EXPECT_EQ(a.error.find("Wrong-Secret-9"), std::string::npos) << a.error;
    EXPECT_NE(a.error.find(";Pwd=***;\nError\n\tSQLSTATE = 08001\n"), std::string::npos) << a.error;
    EXPECT_EQ(a.error.rfind("Failed to open the connection string Driver=PostgreSQL Unicode;Server=127.0.0.1;", 0), 0u)
        << a.error;
    EXPECT_NE(a.error.find("password authentication failed"), std::string::npos) << a.error;
}

TEST_F(PostgresReader, WrongTableGivesTheServersMessage) {
    const Answer a = run(options(postgres(), "SELECT * FROM nope", 0));
    ASSERT_FALSE(a.ok);
    EXPECT_EQ(a.error.rfind("Failed to open recordset with query SELECT * FROM nope\nError\n\tSQLSTATE = 42P01\n", 0),
              0u)
        << a.error;
    EXPECT_NE(a.error.find("relation \"nope\" does not exist"), std::string::npos) << a.error;
}

// The server reads the query before it runs: one statement that gives rows,
// whatever quotes, dollar quotes and nested comments hide; a text of several
// (a later one could make the session writable again), a statement that is
// no query and a query that would change data are refused, and nothing of
// them runs. The read-only session still stops what passes as a query.
TEST_F(PostgresReader, TheServerReadsTheQueryAsOneStatementThatGivesRows) {
    const std::string refused =
        "\nThe PostgreSQL server does not read the query as one statement that gives rows, which is all a "
        "reader's query may be.\nError\n";
    const char* refusedTexts[] = {
        "SET TRANSACTION READ WRITE; DELETE FROM quotes; SELECT 1 AS \"Name\"",
        "SELECT 1; COMMIT; BEGIN READ WRITE; DELETE FROM quotes; COMMIT",
        // A backslash ends no standard string; an E string it escapes.
        "SELECT 'a\\'; DELETE FROM quotes; --'",
        "SELECT E'\\''; DELETE FROM quotes; --'",
        // Comments nest: this one ends before the quote.
        "SELECT 1 /* a /* b */ ' */ ; DELETE FROM quotes; --'",
        "DELETE FROM quotes",
        "INSERT INTO scores VALUES ('C', 7)",
        "COMMIT",
        "WITH d AS (DELETE FROM quotes RETURNING 1) SELECT * FROM d",
        "-- nothing",
    };
    for (const char* query : refusedTexts) {
        const Answer a = run(options(postgres(), query, 4));
        EXPECT_FALSE(a.ok) << query;
        EXPECT_EQ(a.error.rfind(std::string("Failed to open recordset with query ") + query + refused, 0), 0u)
            << a.error;
    }
    // A '$' inside a name opens no dollar quote: the text is three
    // statements, the last one unfinished, and the server's parse says so.
    const char* name = "SELECT 1 AS name$x$; DELETE FROM quotes; SELECT $x$";
    const Answer unfinished = run(options(postgres(), name, 4));
    EXPECT_EQ(unfinished.error.rfind(
                  std::string("Failed to open recordset with query ") + name + refused + "\tSQLSTATE = 42601\n", 0),
              0u)
        << unfinished.error;
    EXPECT_EQ(run(options(postgres(), "SELECT count(*) AS n FROM quotes", 4)).text, "1");
    EXPECT_EQ(run(options(postgres(), "SELECT count(*) AS n FROM scores", 4)).text, "2");

    const struct {
        const char *query, *answer;
    } readings[] = {
        {"SELECT ';' AS \"Name\"; -- one statement", ";"},
        {"SELECT ';' AS a, 'it''s;' AS b", ";|it's;"},
        {"SELECT $$;$$ AS a, $q$ ; $$ ; $q$ AS b", ";| ; $$ ; "},
        {"SELECT 1 AS a /* ; /* ; */ ; */", "1"},
        {"SELECT E'\\';x' AS a", "';x"},
        {"VALUES (5)", "5"},
    };
    for (const auto& r : readings) {
        const Answer a = run(options(postgres(), r.query, 4));
        EXPECT_TRUE(a.ok) << r.query << "\n" << a.error;
        EXPECT_EQ(a.text, r.answer) << r.query;
    }

    // A function that writes past the read-only session (a large object) is
    // refused, and nothing is kept.
    const std::string objects = "SELECT count(*) AS n FROM pg_largeobject_metadata";
    const std::string before = run(options(postgres(), objects, 4)).text;
    const Answer made = run(options(postgres(), "SELECT lo_from_bytea(0, 'kept?') AS o", 4));
    EXPECT_FALSE(made.ok);
    EXPECT_NE(made.error.find("The query calls pg_catalog.lo_from_bytea, a function of the server that it marks "
                              "volatile"),
              std::string::npos)
        << made.error;
    EXPECT_EQ(run(options(postgres(), objects, 4)).text, before);
}

TEST_F(PostgresReader, NonAsciiTextArrivesAsUtf8) {
    const Answer a = run(options(postgres(), "SELECT 'Zürich €' AS \"Name\"", 4));
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_EQ(a.text, "Zürich €");
}

TEST_F(PostgresReader, AQueryPastTheTimeLimitFails) {
    feedreader::ReaderLogger log(".", {});
    log.setLevel(feedreader::kFatal);
    feedreader::TransferLimits limits;
    limits.totalTimeoutMs = 1000;
    feedreader::SQLHandler handler(log, limits);
    std::string answer, error;
    EXPECT_FALSE(handler.read(options(postgres(), "SELECT pg_sleep(30)", 4), answer, error));
    EXPECT_EQ(error.rfind("Failed to open recordset with query SELECT pg_sleep(30)\nThe query ran longer than the "
                          "transfer bound of 1 s and was stopped.\nError\n",
                          0),
              0u)
        << error;
}

TEST_F(PostgresReader, DecimalsKeepTheirWholeDigits) {
    const Answer a = run(
        options(postgres(),
                "SELECT 99999999999999999999::numeric(30,0) AS a, 12.50::numeric(12,2) AS b, -3.00 AS c, 0.1 AS d", 4));
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_EQ(a.text, "99999999999999999999|12.5|-3|0.1");
}

TEST_F(PostgresReader, AStopCancelsALongQueryOnTheServer) {
    bool running = false;
    const Answer a = runStopped(options(postgres(), "SELECT pg_sleep(600)", 4), true, running);
    EXPECT_TRUE(running);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.text, "");
    EXPECT_EQ(a.error, "The read was stopped.\n");
}
