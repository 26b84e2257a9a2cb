#pragma once
// SQLite connections that the reader opens through the SQLite ODBC driver are
// closed to everything outside their database, at the connection itself, so
// no spelling of a query (case, comments, quoted names, nesting) gets past.
//
// Every connection, from its open on (the driver's own statements and the
// Excel source's filling run under this):
//  - the driver turns extension loading on, and load_extension() in a query
//    would load any library into the process: it is turned off again, and
//    so is the FTS3 tokenizer setting (fts3_tokenizer() hands out and takes
//    pointers into the process);
//  - an authorizer refuses the functions that reach files or the process:
//    load_extension, fts3_tokenizer and the driver's own blob_import (reads a
//    file) and blob_export (writes one).
// The reader's own query (SqliteQueryRules) runs under stricter rules that
// allow only what reading needs: the read actions (SELECT, reading a column,
// a recursive common table expression) and the functions listed in
// kReadingFunctions (the FeedReader README lists them too); every other
// action and function is refused. It is bounded besides: it ends after the
// transfer bound with a failure that says so, a value holds at most
// kMaxSqliteValueBytes and the query's memory grows by at most
// kMaxSqliteQueryMemory, each with SQLite's own limits.
//
// The driver gives no way to its SQLite handle, so the handle is taken where
// SQLite makes it: SQLite calls its automatic extensions for every
// connection it opens, and while a watch lives the ones opened on its thread
// are noted. The driver and this module share the one SQLite library of the
// process; a connection the watch does not see is not used.
// Registered while a watch lives only: the module may unload later, and
// SQLite must keep no pointer into it.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace feedreader::odbc {

class SqliteOpenWatch {
public:
    SqliteOpenWatch();
    ~SqliteOpenWatch();
    SqliteOpenWatch(const SqliteOpenWatch&) = delete;
    SqliteOpenWatch& operator=(const SqliteOpenWatch&) = delete;

    // Turns extension loading and the FTS3 tokenizer setting off in the
    // connection opened meanwhile (its authorizer is on from the open) and
    // returns its handle; null unless exactly one was seen and closed off.
    sqlite3* closeOff();
    // A SQLite connection was opened on this thread while the watch lived.
    bool sawAny() const { return !m_opened.empty(); }

private:
    std::vector<sqlite3*> m_opened;
};

// The functions a reader's query may call (lower case).
std::span<const std::string_view> readingFunctions();

inline constexpr int kMaxSqliteValueBytes = 64 << 20;
inline constexpr std::int64_t kMaxSqliteQueryMemory = std::int64_t{256} << 20;

// The rules of the reader's own query on `db`, from construction (before the
// statement is prepared) until destruction (after its last row is read);
// the connection's own guard holds again afterwards.
class SqliteQueryRules {
public:
    SqliteQueryRules(sqlite3* db, std::chrono::milliseconds timeBound, const std::atomic<bool>* cancel);
    ~SqliteQueryRules();
    SqliteQueryRules(const SqliteQueryRules&) = delete;
    SqliteQueryRules& operator=(const SqliteQueryRules&) = delete;

    // Why the rules refused the query, "" when they did not: a refused
    // function or action, a value or the memory past its bound.
    std::string reason() const;
    // The query was stopped at the time bound.
    bool timedOut() const { return m_timedOut; }

private:
    static int authorize(void* self, int action, const char*, const char* a2, const char*, const char*);
    static int progress(void* self);

    sqlite3* m_db;
    std::chrono::steady_clock::time_point m_deadline;
    const std::atomic<bool>* m_cancel;
    std::int64_t m_heapLimitBefore = 0;
    int m_lengthLimitBefore = 0;
    std::string m_refusedFunction;
    int m_refusedAction = 0;
    bool m_timedOut = false;
};

}  // namespace feedreader::odbc
