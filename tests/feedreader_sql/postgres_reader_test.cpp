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

TEST_F(PostgresReader, QueriesCannotWrite) {
    for (const char* query : {"INSERT INTO scores VALUES ('C', 7)", "DELETE FROM scores"}) {
        const Answer a = run(options(postgres(), query, 1));
        EXPECT_FALSE(a.ok) << query;
        EXPECT_NE(a.error.find("read-only transaction"), std::string::npos) << a.error;
    }
    EXPECT_EQ(run(options(postgres(), "SELECT count(*) AS n FROM scores", 4)).text, "2");
}

// A later statement could start a writable transaction of its own, so a
// query text runs one statement only.
TEST_F(PostgresReader, AQueryHoldsOneStatementOnly) {
    const char* query = "SET TRANSACTION READ WRITE; DELETE FROM quotes; SELECT 1 AS \"Name\"";
    const Answer a = run(options(postgres(), query, 4));
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.error, std::string("Failed to open recordset with query ") + query +
                           "\nThe query holds more than one statement.\n");
    EXPECT_EQ(run(options(postgres(), "SELECT count(*) AS n FROM quotes", 4)).text, "1");
    EXPECT_EQ(run(options(postgres(), "SELECT ';' AS \"Name\"; -- one statement", 4)).text, ";");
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
