#include "sql/PostgresCallCheck.h"

#include <algorithm>
#include <random>
#include <string>

#include "common/ReaderText.h"
#include "sql/PostgresCallRule.h"

namespace feedreader {

namespace {

constexpr std::string_view kView = "pg_temp.feedreader_calls";

// A table name no query can hold: 128 bits drawn for this read.
std::string drawnName() {
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name = "feedreader_";
    for (int i = 0; i < 4; ++i) {
        const auto bits = static_cast<std::uint32_t>(device());
        for (int shift = 0; shift < 32; shift += 4) name += kHex[(bits >> shift) & 0xf];
    }
    return name;
}

// The view of the query. Its column names the table `drawn` that only the
// text's end gives.
std::string viewText(std::string_view body, const std::string& drawn) {
    return "CREATE TEMPORARY VIEW " + std::string(kView) + " AS SELECT " + drawn + ".one FROM (\n" + std::string(body) +
           "\n) AS feedreader_query, (VALUES (1)) AS " + drawn + "(one)";
}

bool run(odbc::Connection& connection, std::string_view sql, odbc::StatementCanceller* canceller,
         odbc::Failure& failure) {
    odbc::Statement s(connection);
    s.setCanceller(canceller);
    return s.execute(sql, failure);
}

// What the server's records say of a view it did not make: not one
// statement that gives rows (a syntax error, a change inside the query, the
// drawn table missing from the first statement), no view allowed at all
// (no TEMPORARY, a standby), or nothing of the kind ("" : the records say
// enough, as for a missing table).
std::string unmadeView(const odbc::Failure& failure, const std::string& drawn) {
    const auto said = [&](auto&& test) { return std::any_of(failure.records.begin(), failure.records.end(), test); };
    if (said([&](const odbc::Diagnostic& d) {
            return d.state == "42601" || d.state == "0A000" || d.message.find(drawn) != std::string::npos;
        }))
        return "The PostgreSQL server does not read the query as one statement that gives rows, which is all a "
               "reader's query may be.";
    if (said([](const odbc::Diagnostic& d) { return d.state == "42501" || d.state == "25006"; }))
        return "The PostgreSQL server could not read what the query calls from a temporary view of the query, for "
               "the reason below (such a view needs a role that may make temporary objects, TEMPORARY on the "
               "database, and a server that is no standby).";
    return {};
}

// The first refused function the view reaches and why (0 for none), from
// `sql`; `further`, when given, whether the view names more than the query
// answers for (its third column).
bool firstRefused(odbc::Connection& connection, const std::string& sql, odbc::StatementCanceller* canceller,
                  long long& function, long long& why, bool* further, odbc::Failure& failure) {
    odbc::Statement walk(connection);
    walk.setCanceller(canceller);
    bool failed = false;
    if (!walk.execute(sql, failure) || !walk.fetch(failure, failed)) return false;
    function = walk.getInteger(1, failure, failed).value_or(0);
    why = failed ? 0 : walk.getInteger(2, failure, failed).value_or(0);
    if (further && !failed) *further = walk.getInteger(3, failure, failed).value_or(1) != 0;
    return !failed;
}

// The texts of the one row `sql` gives ("" for NULL).
template <std::size_t N>
bool readRow(odbc::Connection& connection, const std::string& sql, odbc::StatementCanceller* canceller,
             std::string (&texts)[N], odbc::Failure& failure) {
    odbc::Statement s(connection);
    s.setCanceller(canceller);
    bool failed = false;
    if (!s.execute(sql, failure) || !s.fetch(failure, failed)) return false;
    for (std::size_t i = 0; i < N && !failed; ++i) {
        const auto text = s.getText(static_cast<int>(i) + 1, 1024, failure, failed);
        texts[i] = text ? toReaderText(*text) : std::string();
    }
    return !failed;
}

}  // namespace

bool beginCheckedTransaction(odbc::Connection& connection, odbc::StatementCanceller* canceller,
                             odbc::Failure& failure) {
    return run(connection, "SET TRANSACTION READ WRITE", canceller, failure);
}

bool queryCallsOnlyReading(odbc::Connection& connection, std::string_view body, odbc::StatementCanceller* canceller,
                           std::string& refusal, odbc::Failure& failure) {
    refusal.clear();
    const std::string drawn = drawnName();
    if (!run(connection, viewText(body, drawn), canceller, failure)) {
        refusal = unmadeView(failure, drawn);
        return false;
    }
    // Most queries name only the server's objects and plain tables: the
    // view's own tree says all there is. Else the walk follows the rest.
    long long function = 0, why = 0;
    bool further = false;
    if (!firstRefused(connection, namedCallsQuery(kView), canceller, function, why, &further, failure)) return false;
    if (further && !firstRefused(connection, reachedCallsQuery(kView), canceller, function, why, nullptr, failure))
        return false;
    // The driver keeps each statement to a savepoint of its own, whose end
    // takes back a read-only switch made inside it: the query runs in a
    // transaction of its own, read-only as the session is.
    if (function == 0) return connection.rollback(failure);
    std::string texts[3];
    if (!readRow(connection, refusedFunctionQuery(function), canceller, texts, failure)) return false;
    refusal = callRefusal(texts[0], why, texts[1], texts[2]);
    return false;
}

}  // namespace feedreader
