#pragma once
// A PostgreSQL query as the server itself reads it, and the functions it
// reaches, checked in the read's own transaction before anything plans or
// runs the query (the planner runs an immutable function with constant
// arguments while it plans).
//
// Only the server's tree of the query tells for sure what the query calls,
// and the server keeps one where it can be read without planning: the rule
// of a view. So the read's first transaction starts writable (the role
// check runs in it as well), the query is made a temporary view there and
// the server judges what the view's tree names (PostgresCallRule.h), in
// one statement, and walks everything it reaches in a second one when it
// names more than the server's objects and plain tables. The transaction
// is then rolled
// back, view and all; the query runs in the next one, read-only as the
// session is. (The driver keeps each statement to a savepoint of its own,
// whose end would take back a read-only switch made inside it.)
//
// The view is made from text, so the text must be one statement. The
// view's column names a table given after the query, under a name drawn
// afresh for every read: a query that ends its statement early (several
// statements, a later one making the session writable again) leaves the
// first statement naming a table it lacks, and the server stops at that
// first statement, before it runs any. What a view may hold is a query that
// gives rows: a change, a transaction statement and a data-changing WITH are
// refused by the server's parse.
//
// The view needs a role that may make temporary objects (TEMPORARY on the
// database) and a server that is no standby; without them the query is
// refused.

#include <string>
#include <string_view>

#include "odbc/Odbc.h"

namespace feedreader {

// Makes the read's transaction one that may make the check's view: the
// transaction's first statement.
bool beginCheckedTransaction(odbc::Connection& connection, odbc::StatementCanceller* canceller, odbc::Failure& failure);

// True when `body` is one query, read by the server as one statement that
// gives rows, that calls no function a reader's query may not; the
// transaction is rolled back then. False with `refusal` naming the
// first refused function and why; or with `failure` holding the server's
// records when the server could not read the query (`refusal` then says
// when it does not read one statement that gives rows, or what the view
// needs).
bool queryCallsOnlyReading(odbc::Connection& connection, std::string_view body, odbc::StatementCanceller* canceller,
                           std::string& refusal, odbc::Failure& failure);

}  // namespace feedreader
