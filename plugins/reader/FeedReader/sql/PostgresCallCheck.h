#pragma once
// The functions a PostgreSQL query calls, as the server itself reads it,
// checked before the query runs (after PostgresQueryCheck.h found it one
// statement that gives rows).
//
// A few functions act outside the read's transaction, so its rollback leaves
// what they did: they write WAL that is kept (pg_logical_emit_message), make
// or drop replication slots, end or cancel other sessions, hold session
// locks past the rollback, reset statistics, write server files, connect
// elsewhere (dblink). Others run a query of their own that no check reads
// (query_to_xml). A query may call none of them, however it names them
// (quoted, escaped, with its schema or without) and wherever the call stands
// (a limit, a VALUES list, a window frame, a set-returning function in
// FROM).
//
// Only the server's tree of the query tells for sure which functions it
// calls, and the server keeps one where it can be read: the rule of a view.
// So the query is made a temporary view, in a transaction of its own that is
// rolled back (it is the one writable moment of a read, and runs nothing of
// the query), and the server reads the function numbers (OIDs) out of the
// stored tree: those of function calls, operators, aggregates and their
// support functions, window functions. The trees the server adds to the
// query from the database's objects are read as well, one after another:
// the views it names, the row-level security policies of its tables, the
// checks of the domains it casts to, the argument defaults of the functions
// it calls and the bodies of SQL functions written as BEGIN ATOMIC or
// RETURN. A function whose body the server keeps as text alone (PL/pgSQL, or
// SQL in a string) could call anything, so a query may call one only when it
// came with the server or with an extension. The catalog names the refused
// functions by number, so every overload and every spelling is found.
//
// The view needs a role that may make temporary objects (TEMPORARY on the
// database) and a server that is no standby; without them the query is
// refused.

#include <string>
#include <string_view>

#include "odbc/Odbc.h"

namespace feedreader {

// True when `body` (a query the server read as one statement that gives
// rows) calls no function a reader's query may not; false with `refusal`
// naming the first one and why, or with `failure` holding the server's
// records when the server could not read the calls (`refusal` then says
// what the reading needs). Ends the connection's transaction before and
// after (rolled back); the next statement starts a new one.
bool queryCallsOnlyReading(odbc::Connection& connection, std::string_view body, odbc::StatementCanceller* canceller,
                           std::string& refusal, odbc::Failure& failure);

}  // namespace feedreader
