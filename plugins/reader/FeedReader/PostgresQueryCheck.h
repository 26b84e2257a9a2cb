#pragma once
// A PostgreSQL query as the server itself reads it, before the reader runs it.
//
// The server runs every statement of a text sent at once, and a later one can
// make the session writable again ("COMMIT; BEGIN READ WRITE; ..."), so a
// reader's query must be one statement that gives rows. Which statements a
// text holds is the server's reading (its quotes, dollar quotes, nested
// comments and string settings), so the server is asked: the query, handed
// over as a parameter value, is opened as a cursor inside
// pg_catalog.query_to_xmlschema, which parses and plans it without running
// it, in a read-only context. A text of several statements, one that is no
// query (a transaction statement, a change), and a query that would change
// data are refused there by the server's own parse.

#include <string>
#include <string_view>

#include "Odbc.h"

namespace feedreader {

// True when the server reads `query` as one statement that gives rows;
// otherwise `failure` holds the server's records.
bool serverReadsOneQuery(odbc::Connection& connection, std::string_view query, int timeoutSeconds,
                         odbc::StatementCanceller* canceller, odbc::Failure& failure);

// The line said before the server's records when they say the query is not
// one statement that gives rows; "" for any other failure (a missing table,
// a syntax error), which the records say well enough.
std::string oneQueryRefusal(const odbc::Failure& failure);

}  // namespace feedreader
