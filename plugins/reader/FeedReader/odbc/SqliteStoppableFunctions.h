#pragma once
// The reader's own instr, replace, like, glob and the trim functions with a
// set of characters (trim, ltrim, rtrim with two arguments), put in place of
// SQLite's for the reader's query. SQLite stops a query only between the steps
// of its program, never inside one function call, and its versions of these
// take time that grows with the product of their texts' lengths (a text of
// 60 MB searched for one of 30 MB runs for hours). These give the same results
// as SQLite's (tests/fuzz/sqlite_functions_fuzz.cpp and
// tests/feedreader_sql/sqlite_functions_test.cpp compare them). instr and
// replace search in time that grows with the texts' lengths alone: a search
// looks at each byte a bounded number of times, instr looks for a match only
// where SQLite does (where a character starts), and replace counts its
// matches and finds them again as it writes, keeping none. The others give
// up, as SQLite does when it is interrupted, once the read they work for has
// ended. What they allocate comes from SQLite, so the query's memory bound
// counts it.

#include <memory>

#include "common/ReadEnd.h"

struct sqlite3;

namespace feedreader::odbc {

// The functions put in place on one connection for one read, each giving up
// once that read has ended. SQLite has no way back to its own once a
// connection's stand in their place (a function taken away leaves its name
// unknown to the connection: "wrong number of arguments"), so the reader's
// stay on the connection when this goes: untied from the read, they give
// SQLite's results and never give up.
class StoppableFunctions {
public:
    StoppableFunctions(sqlite3* db, ReadEnd end);
    ~StoppableFunctions();
    StoppableFunctions(const StoppableFunctions&) = delete;
    StoppableFunctions& operator=(const StoppableFunctions&) = delete;

    // False when SQLite refused one of them.
    bool installed() const { return m_installed; }

private:
    std::shared_ptr<ReadEnd> m_end;
    bool m_installed = false;
};

}  // namespace feedreader::odbc
