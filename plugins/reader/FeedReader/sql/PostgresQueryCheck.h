#pragma once
// The query a PostgreSQL reader runs, once the server read it as one
// statement that gives rows calling only what a reader may
// (PostgresCallCheck.h), whose rows the server measures, and the session
// that cancels it.
//
// The driver fetches the rows through a cursor, kPostgresRowsPerFetch at a
// time, and holds each fetch whole, however large its values. So the query
// runs inside one that measures its rows as the server sends them: where the
// rows of one fetch (any kPostgresRowsPerFetch rows in a row) would pass
// kMaxPostgresFetchBytes in their text form, the server stops the query with
// an error of its own at the row that would pass it, before it sends that row.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "connection/ConnectionCheck.h"
#include "odbc/Odbc.h"

namespace feedreader {

// The rows the driver fetches at once (the reader's own Fetch item) and the
// most they may hold as text.
inline constexpr int kPostgresRowsPerFetch = 100;
static_assert(std::string_view(kPostgresOpenedItems).ends_with(";Fetch=100"));
inline constexpr std::size_t kMaxPostgresFetchBytes = 64u << 20;

// The query without what may follow its end: the query stands in
// parentheses in the text the reader runs, where a `;` cannot, so blanks and
// a last `;` followed by nothing but blanks and comments are left out (again
// and again). It is the text the server then reads: a `;` that is no end (in
// a string, a quoted name or a comment that the rest would close) leaves a
// text the server does not read as a query, and one in a line comment at the
// end leaves the same query.
std::string_view queryBody(std::string_view query);

// The text the reader runs for `body` (one that the server read as one
// statement): its rows, with their text measured by the server, kept within
// kMaxPostgresFetchBytes per fetch.
std::string measuredQuery(std::string_view body);

// The reason when a failure's text is the server stopping the measured query
// at the bound; "" otherwise.
std::string fetchBoundPassed(std::string_view failureText);

// The reader's session cancelled from a second session of the same
// connection string (pg_cancel_backend): the driver's own cancel reaches a
// statement it executes but not a fetch from its cursor. From construction to
// destruction every cancel of `statements` asks the server as well; the
// second session is opened at the first such cancel and kept for the ones
// that follow (a session that cannot be opened leaves the driver's cancel
// alone).
class PostgresSessionCancel {
public:
    PostgresSessionCancel(odbc::Connection& session, std::string connectionString, int loginTimeoutSeconds,
                          odbc::StatementCanceller& statements);
    ~PostgresSessionCancel();
    PostgresSessionCancel(const PostgresSessionCancel&) = delete;
    PostgresSessionCancel& operator=(const PostgresSessionCancel&) = delete;

private:
    void cancel();  // on the cancelling thread, while the canceller holds its lock

    std::string m_connectionString;
    int m_loginSeconds;
    odbc::StatementCanceller& m_statements;
    long m_session = -1;  // the server's process id of the reader's session
    std::optional<odbc::Connection> m_canceller;
    bool m_failed = false;
};

}  // namespace feedreader
