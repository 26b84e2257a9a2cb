#pragma once
// The role a PostgreSQL connection of the reader logged in as, checked
// beside the server's reading of the query (PostgresQueryCheck.h) and of its
// calls (PostgresCallCheck.h).

#include <string>
#include <string_view>

#include "odbc/Odbc.h"

namespace feedreader {

// The reader's role may only read. A superuser (or a role that may act as
// one) reads and writes files, runs programs and opens connections of its
// own (dblink) whose changes the reader's rolled-back transaction never
// holds; a role that may create and grant roles (CREATEROLE, or one that may
// act as such a role) can make itself a member of the file and program roles;
// members of pg_read_server_files, pg_write_server_files and
// pg_execute_server_program reach files and programs. A role that may
// replicate (REPLICATION) makes replication slots that outlive the rollback
// and hold the server's WAL, or drops a standby's; one that bypasses
// row-level security (BYPASSRLS) reads the rows it hides; members of
// pg_signal_backend end other roles' sessions. Acting as a role (SET ROLE)
// gives its attributes, so a role that may act as one of these is refused as
// well. The server's catalog is asked about the login role, by a query
// without parameters, after the login and before the reader's query. True
// when the role acts only inside the database; false with `refusal` saying
// why, or with `failure` holding the server's records when the question
// could not be asked.
bool roleOnlyReads(odbc::Connection& connection, odbc::StatementCanceller* canceller, std::string& refusal,
                   odbc::Failure& failure);

}  // namespace feedreader
