#pragma once
// What a query text holds, judged before a database runs it, so that a
// read-only reader runs one query and nothing else.
//
// A PostgreSQL server runs every statement of a query text sent at once, and
// a later one can make the session writable again ("SET TRANSACTION READ
// WRITE" at the start of a new transaction), so a query holds one statement.
//
// SQLite keeps to its query-only switch for the database's content, but some
// statements make files before the switch stops them ("VACUUM INTO 'path'"
// and "ATTACH 'path'" leave an empty file; a database opened read-only even
// writes the whole copy), so a SQLite query is one SELECT or WITH statement.

#include <string>
#include <string_view>

namespace feedreader {

// True when no ';' outside quotes, dollar quotes and comments is followed by
// anything but blanks, comments and further ';'. The text is judged both with
// standard-conforming strings and without (backslash escapes in every
// string), so a server set either way runs one statement at most.
bool isSinglePostgresStatement(std::string_view sql);

// Empty when the text is one SQLite query; else why it is refused.
std::string sqliteQueryRefusal(std::string_view sql);

}  // namespace feedreader
