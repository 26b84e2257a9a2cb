#pragma once
// What a PostgreSQL query text holds, judged before the server runs it, so
// that a read-only reader runs one query and nothing else: the server runs
// every statement of a text sent at once, and a later one can make the
// session writable again ("COMMIT; BEGIN READ WRITE; ..."), so a query holds
// one statement. (A SQLite query is read by SQLite itself, under the reader's
// rules: SqliteGuard.h.)

#include <string>
#include <string_view>

namespace feedreader {

// True when no ';' outside quotes, dollar quotes and comments is followed by
// anything but blanks, comments and further ';'. The text is judged both with
// standard-conforming strings and without (backslash escapes in every
// string), so a server set either way runs one statement at most.
bool isSinglePostgresStatement(std::string_view sql);

}  // namespace feedreader
