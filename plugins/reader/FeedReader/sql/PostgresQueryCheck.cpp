#include "sql/PostgresQueryCheck.h"

namespace feedreader {

namespace {

// What the server's error says when the measured query passes the bound. The
// server has no way to raise an error of a query's own but a failing cast,
// whose message quotes the text cast.
constexpr std::string_view kBoundSign = "FeedReader: the rows of one fetch pass the bound";

constexpr std::string_view kBlanks = " \t\n\r\f\v";

// Whether `text` holds only blanks and comments (line comments, and block
// comments, which nest).
bool onlyBlanksAndComments(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (kBlanks.find(text[i]) != std::string_view::npos) {
            ++i;
        } else if (text.substr(i, 2) == "--") {
            i = text.find_first_of("\r\n", i);
            if (i == std::string_view::npos) return true;
        } else if (text.substr(i, 2) == "/*") {
            int depth = 0;
            do {
                if (i + 1 >= text.size()) return false;
                if (text.substr(i, 2) == "/*") {
                    ++depth;
                    i += 2;
                } else if (text.substr(i, 2) == "*/") {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            } while (depth > 0);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string_view queryBody(std::string_view query) {
    for (;;) {
        const std::size_t end = query.find_last_not_of(kBlanks);
        query = query.substr(0, end == std::string_view::npos ? 0 : end + 1);
        const std::size_t semicolon = query.rfind(';');
        if (semicolon == std::string_view::npos || !onlyBlanksAndComments(query.substr(semicolon + 1))) return query;
        query = query.substr(0, semicolon);
    }
}

std::string measuredQuery(std::string_view body) {
    // The row goes out as the composite it was measured as: what is sent is
    // what was measured, whatever names the query's columns have. The sum
    // runs over the rows of one fetch; the filter stops the query at the
    // first row that passes it, before the row is sent.
    const std::string rows = std::to_string(kPostgresRowsPerFetch - 1);
    const std::string bound = std::to_string(kMaxPostgresFetchBytes);
    return "SELECT (feedreader_measured.feedreader_row).* FROM (SELECT (feedreader_query.*)::record AS "
           "feedreader_row, sum(octet_length((feedreader_query.*)::text)) OVER (ROWS " +
           rows + " PRECEDING) AS feedreader_bytes FROM (\n" + std::string(body) +
           "\n) AS feedreader_query) AS feedreader_measured WHERE CASE WHEN feedreader_measured.feedreader_bytes <= " +
           bound + " THEN true ELSE CAST('" + std::string(kBoundSign) +
           ": ' || feedreader_measured.feedreader_bytes AS integer) = 0 END";
}

std::string fetchBoundPassed(std::string_view failureText) {
    if (failureText.find(kBoundSign) == std::string_view::npos) return {};
    return "The rows of the query that the driver fetches at once (" + std::to_string(kPostgresRowsPerFetch) +
           ") would be larger than " + std::to_string(kMaxPostgresFetchBytes >> 20) +
           " MiB, the most a fetch may hold: the server stopped the query there.";
}

PostgresSessionCancel::PostgresSessionCancel(odbc::Connection& session, std::string connectionString,
                                             int loginTimeoutSeconds, odbc::StatementCanceller& statements)
    : m_connectionString(std::move(connectionString)), m_loginSeconds(loginTimeoutSeconds), m_statements(statements) {
    odbc::Statement s(session);
    s.setCanceller(&statements);
    odbc::Failure failure;
    bool failed = false;
    if (!s.execute("SELECT pg_catalog.pg_backend_pid()", failure) || !s.fetch(failure, failed)) return;
    m_session = static_cast<long>(s.getInteger(1, failure, failed).value_or(-1));
    if (m_session > 0) m_statements.setServerCancel([this] { cancel(); });
}

PostgresSessionCancel::~PostgresSessionCancel() { m_statements.setServerCancel({}); }

void PostgresSessionCancel::cancel() {
    if (m_failed) return;
    odbc::Failure failure;
    if (!m_canceller) {
        m_canceller.emplace();
        if (!m_canceller->open(m_connectionString, true, failure, m_loginSeconds)) {
            m_failed = true;
            return;
        }
    }
    odbc::Statement s(*m_canceller);
    s.execute("SELECT pg_catalog.pg_cancel_backend(" + std::to_string(m_session) + ")", failure);
}

}  // namespace feedreader
