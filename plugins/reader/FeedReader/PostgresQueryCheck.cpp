#include "PostgresQueryCheck.h"

#include <algorithm>

namespace feedreader {

namespace {

// The user's text is only ever the parameter's value.
constexpr std::string_view kCheck = "SELECT pg_catalog.query_to_xmlschema(?, false, false, '')";

// "cannot open multi-query plan as cursor", "cannot open INSERT query as
// cursor" (invalid cursor definition), "... is not allowed in a non-volatile
// function" (a change inside the read-only context; feature not supported).
bool saysNoSingleQuery(const odbc::Diagnostic& d) { return d.state == "42P11" || d.state == "0A000"; }

}  // namespace

bool serverReadsOneQuery(odbc::Connection& connection, std::string_view query, int timeoutSeconds,
                         odbc::StatementCanceller* canceller, odbc::Failure& failure) {
    odbc::Statement check(connection);
    check.setQueryTimeout(timeoutSeconds);
    check.setCanceller(canceller);
    odbc::Parameter text;
    text.kind = odbc::Parameter::Kind::Text;
    text.text = std::string(query);
    return check.prepare(kCheck, failure) && check.run({text}, failure);
}

std::string oneQueryRefusal(const odbc::Failure& failure) {
    if (std::none_of(failure.records.begin(), failure.records.end(), saysNoSingleQuery)) return {};
    return "The PostgreSQL server does not read the query as one statement that gives rows, which is all a "
           "reader's query may be.";
}

}  // namespace feedreader
