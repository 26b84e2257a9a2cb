#pragma once
// The reader's own instr, replace, like, glob and the trim functions with a
// set of characters (trim, ltrim, rtrim with two arguments), put in place of
// SQLite's for the reader's query. SQLite stops a query only between the steps
// of its program, never inside one function call, and its versions of these
// take time that grows with the product of their texts' lengths (a text of
// 60 MB searched for one of 30 MB runs for hours). These give the same results
// as SQLite's (tests/fuzz/sqlite_functions_fuzz.cpp compares them); instr and
// replace search in time that grows with the lengths alone, and the others
// give up, as SQLite does when it is interrupted, once the read they work for
// has ended.

#include "ReadEnd.h"

struct sqlite3;

namespace feedreader::odbc {

// Puts the functions in place on `db`, each giving up once `end` (the read
// the query works for) is reached; false when SQLite refused one.
bool installStoppableFunctions(sqlite3* db, ReadEnd end);
// Takes them away again, so that SQLite's own hold.
void removeStoppableFunctions(sqlite3* db);

}  // namespace feedreader::odbc
