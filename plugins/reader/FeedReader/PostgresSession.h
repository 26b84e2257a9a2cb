#pragma once
// A PostgreSQL connection as the reader uses it, beside the server's reading
// of the query (PostgresQueryCheck.h): the role it logged in as, and the
// query text the driver is handed.

#include <string>
#include <string_view>

#include "Odbc.h"

namespace feedreader {

// The reader's role may only read. A superuser (or a role that may act as
// one) reads and writes files, runs programs and opens connections of its
// own (dblink) whose changes the reader's rolled-back transaction never
// holds; members of pg_read_server_files, pg_write_server_files and
// pg_execute_server_program reach files and programs. The server's catalog
// is asked about the login role, by a query without parameters, after the
// login and before the reader's query. True when the role acts only inside the database; false
// with `refusal` saying why, or with `failure` holding the server's records
// when the question could not be asked.
bool roleOnlyReads(odbc::Connection& connection, int timeoutSeconds, odbc::StatementCanceller* canceller,
                   std::string& refusal, odbc::Failure& failure);

// The query as the driver is handed it. The driver reads an answer through
// a cursor and sends "declare ... cursor with hold for <query>;fetch 100 in
// ..." as one text, so a line comment at the query's end would take the
// fetch along; a line end after the query ends such a comment. (A block
// comment left open is refused by the server's reading before.)
std::string postgresQueryText(std::string_view query);

}  // namespace feedreader
