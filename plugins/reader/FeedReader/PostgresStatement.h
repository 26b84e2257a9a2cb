#pragma once
// A PostgreSQL server runs every statement of a query text sent at once, and
// a later one can make the session writable again ("SET TRANSACTION READ
// WRITE" at the start of a new transaction), so a read-only reader runs a
// single statement only. This tells whether a query text holds more than one.

#include <string_view>

namespace feedreader {

// True when no ';' outside quotes, dollar quotes and comments is followed by
// anything but blanks, comments and further ';'. The text is judged both with
// standard-conforming strings and without (backslash escapes in every
// string), so a server set either way runs one statement at most.
bool isSinglePostgresStatement(std::string_view sql);

}  // namespace feedreader
