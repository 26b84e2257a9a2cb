#pragma once
// What the SQL reader tests share: running the handler, the options, the
// table of cases every database answers alike, and a SQLite file made
// through the reader's own ODBC layer.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/CommandText.h"
#include "common/ReaderLog.h"
#include "odbc/Odbc.h"
#include "sql/SqlReader.h"

namespace sql_test {

struct Answer {
    bool ok = false;
    std::string text, error;
};

inline Answer run(const feedreader::ReaderOptions& o, const std::string& logFolder = ".",
                  const feedreader::TransferLimits& limits = {}) {
    feedreader::ReaderLogger log(logFolder, {});
    log.setLevel(feedreader::kFatal);  // no log file for every read
    feedreader::SQLHandler handler(log, limits);
    Answer a;
    a.ok = handler.read(o, a.text, a.error);
    return a;
}

// Runs the handler with a stop that comes while the driver runs the query
// (once the statement is in the canceller's slot) or before the read starts.
// `running` tells whether the query was seen inside the driver; `meanwhile`
// runs once it was, just before the stop.
inline Answer runStopped(const feedreader::ReaderOptions& o, bool whileRunning, bool& running,
                         const std::function<void()>& meanwhile = {}) {
    std::atomic<bool> stop{false};
    feedreader::odbc::StatementCanceller canceller;
    feedreader::TransferLimits limits;
    limits.cancel = &stop;
    limits.statements = &canceller;
    feedreader::ReaderLogger log(".", {});
    log.setLevel(feedreader::kFatal);
    feedreader::SQLHandler handler(log, limits);
    const auto stopNow = [&] {
        stop = true;
        canceller.cancel();
    };
    running = false;
    if (!whileRunning) stopNow();
    Answer a;
    std::thread reader([&] { a.ok = handler.read(o, a.text, a.error); });
    if (whileRunning) {
        // A generous bound; the test's time-out catches a hang.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!(running = canceller.busy()) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (running && meanwhile) meanwhile();
        stopNow();  // in any case, so the join cannot wait for the query
    }
    reader.join();
    EXPECT_FALSE(canceller.busy());
    return a;
}

inline feedreader::ReaderOptions options(const std::string& connStr, const std::string& query, int mode,
                                         const std::string& key = "Name") {
    feedreader::ReaderOptions o;
    o.MODE = "SQL";
    o.CONNSTR = connStr;
    o.QUERY = query;
    o.KEY = key;
    o.TABLE = "T";
    o.TGT_MODE = mode;
    o.NUM_ROWS = feedreader::kAllRows;
    o.FIELDS_DELIMITER = "|";
    o.ROWS_DELIMITER = ";";
    return o;
}

// Runs statements on a writable connection; fails the test on the first error.
inline void runStatements(const std::string& connStr, const std::vector<std::string>& statements) {
    feedreader::odbc::Connection c;
    feedreader::odbc::Failure f;
    std::string report;
    if (!c.open(connStr, false, f)) {
        feedreader::odbc::writeFailure(report, f);
        FAIL() << "cannot open " << connStr << "\n" << report;
    }
    for (const std::string& s : statements) {
        feedreader::odbc::Statement st(c);
        if (!st.execute(s, f)) {
            feedreader::odbc::writeFailure(report, f);
            FAIL() << s << "\n" << report;
        }
    }
}

// The tables every database of the tests holds (the PostgreSQL fixture
// script creates the same).
inline std::vector<std::string> sqliteTables() {
    return {"DROP TABLE IF EXISTS scores",
            "CREATE TABLE scores (\"Name\" varchar(20), \"Score\" integer)",
            "INSERT INTO scores VALUES ('A', 3), ('B', 5)",
            "DROP TABLE IF EXISTS days",
            "CREATE TABLE days (\"Name\" varchar(20), \"Day\" date, \"At\" timestamp)",
            "INSERT INTO days VALUES ('A', '2024-01-02', '2024-01-02 10:00:00')",
            "DROP TABLE IF EXISTS typed",
            "CREATE TABLE typed (\"I\" bigint, \"R\" double precision, \"N\" numeric(12,2), \"F\" real, \"B\" bit, "
            "\"T\" text)",
            "INSERT INTO typed VALUES (1700000000, 1234567.89, 12.50, 0.5, 1, 'x'), (-3, 3, 3, NULL, 0, NULL)",
            "DROP TABLE IF EXISTS quotes",
            "CREATE TABLE quotes (\"Name\" varchar(40), \"Note\" varchar(40))",
            "INSERT INTO quotes VALUES ('A', 'say \"\"hi\"\";x=1;')"};
}

struct Case {
    const char* name;
    const char* query;
    int mode;
    const char* key;
    const char* table;
    int fromRow, numRows;
    const char* prefix;
    bool ok;
    const char* answer;
    const char* errorStart;  // the error text begins with this
};

// Each case's answer is the same whatever database runs the query.
inline std::vector<Case> commonCases() {
    const char* all = "SELECT * FROM scores ORDER BY \"Name\"";
    const char* none = "SELECT * FROM scores WHERE \"Score\" > 100";
    const int every = feedreader::kAllRows;
    return {
        {"table", all, 0, "Name", "T", 0, every, "", true,
         R"(T[A]={{Name=""A"";Score=""3"";};};T[B]={{Name=""B"";Score=""5"";};};)", ""},
        {"array", all, 1, "Name", "T", 0, every, "", true,
         R"(T[0]={{Name=""A"";Score=""3"";};};T[1]={{Name=""B"";Score=""5"";};};READER_NUM_RECORDS=2;)", ""},
        {"array with prefix", all, 1, "Name", "T", 0, every, "R_", true,
         R"(T[0]={{Name=""A"";Score=""3"";};};T[1]={{Name=""B"";Score=""5"";};};R_READER_NUM_RECORDS=2;)", ""},
        {"array from row 1, one row", all, 1, "Name", "T", 1, 1, "", true,
         R"(T[0]={{Name=""B"";Score=""5"";};};READER_NUM_RECORDS=1;)", ""},
        {"array past the end", all, 1, "Name", "T", 5, every, "", true, "READER_NUM_RECORDS=0;", ""},
        {"structure", all, 2, "Name", "T", 0, every, "", true,
         R"(T={Name=""A"";Score=""3"";};T={Name=""B"";Score=""5"";};)", ""},
        {"structures by key", all, 2, "Name", "", 0, every, "", true,
         R"(A={Name=""A"";Score=""3"";};B={Name=""B"";Score=""5"";};)", ""},
        {"field array", all, 3, "Score", "T", 0, every, "", true, R"(T[0-1]=""3"",""5"";READER_NUM_RECORDS=2;)", ""},
        {"field array from row 1", all, 3, "Name", "T", 1, every, "P_", true, R"(T[0-0]=""B"";P_READER_NUM_RECORDS=1;)",
         ""},
        {"shared memory", all, 4, "Name", "T", 0, every, "", true, "A|3;B|5", ""},
        {"shared memory, more records follow", all, 4, "Name", "T", 0, 1, "", true, "A|3;", ""},
        {"unknown mode", all, 5, "Name", "T", 0, every, "", true, "", ""},
        {"empty table", none, 0, "Name", "T", 0, every, "", true, "", ""},
        {"empty array", none, 1, "Name", "T", 0, every, "", true, "READER_NUM_RECORDS=0;", ""},
        {"empty structure", none, 2, "Name", "T", 0, every, "", true, "", ""},
        {"empty field array", none, 3, "Name", "T", 0, every, "", true, "", ""},
        {"empty shared memory", none, 4, "Name", "T", 0, every, "", true, "", ""},
        {"missing key, table", all, 0, "Nope", "T", 0, every, "", false, "", R"(ERROR: Key: "Nope" not found.)"},
        {"missing key, structures", all, 2, "Nope", "", 0, every, "", false, "", R"(ERROR: Key: "Nope" not found.)"},
        {"missing key, field array", all, 3, "Nope", "T", 0, every, "", false, "", R"(ERROR: Key: "Nope" not found.)"},
        {"key names compare exactly", all, 0, "name", "T", 0, every, "", false, "", R"(ERROR: Key: "name" not found.)"},
        {"wrong table", "SELECT * FROM nope", 1, "Name", "T", 0, every, "", false, "",
         "Failed to open recordset with query SELECT * FROM nope\nError\n"},
        {"date column", "SELECT * FROM days", 1, "Name", "T", 0, every, "", true,
         R"(T[0]={{Name=""A"";Day="""";At="""";};};READER_NUM_RECORDS=1;)", ""},
        {"date column as key", "SELECT * FROM days", 0, "Day", "T", 0, every, "", true,
         R"(T[2024-01-02]={{Name=""A"";Day="""";At="""";};};)", ""},
        {"date column, shared memory", "SELECT * FROM days", 4, "Name", "T", 0, every, "", true, "A||", ""},
        {"numbers", "SELECT * FROM typed ORDER BY \"I\" DESC", 4, "I", "T", 0, every, "", true,
         "1700000000|1234567.89|12.5|0.5|1|x;-3|3|3||0|", ""},
        {"quotes in a cell", "SELECT * FROM quotes", 1, "Name", "T", 0, every, "", true,
         R"(T[0]={{Name=""A"";Note=""say "'hi"';x=1;"";};};READER_NUM_RECORDS=1;)", ""},
        {"invalid table name", all, 1, "Name", "T;x=1", 0, every, "", false, "", "Invalid table name"},
        {"negative first row", all, 1, "Name", "T", -1, every, "", false, "", "Invalid FROM_ROW -1."},
    };
}

// `onSource` turns a case's query (and so its error text) into the source's
// own form, such as sheet names for a workbook.
inline void runCommonCases(
    const std::string& connStr,
    const std::function<std::string(std::string)>& onSource = [](std::string q) { return q; }) {
    for (const Case& c : commonCases()) {
        SCOPED_TRACE(c.name);
        feedreader::ReaderOptions o = options(connStr, onSource(c.query), c.mode, c.key);
        o.TABLE = c.table;
        o.FROM_ROW = c.fromRow;
        o.NUM_ROWS = c.numRows;
        o.VARSPREFIX = c.prefix;
        const Answer a = run(o);
        EXPECT_EQ(a.ok, c.ok) << a.error;
        EXPECT_EQ(a.text, c.answer);
        EXPECT_EQ(a.error.rfind(onSource(c.errorStart), 0), 0u) << a.error;
        if (c.ok) {
            EXPECT_EQ(a.error, "");
        }
    }
}

}  // namespace sql_test
