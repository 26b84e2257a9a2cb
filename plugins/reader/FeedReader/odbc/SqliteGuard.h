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
//    file) and blob_export (writes one);
//  - temporary data (a large sort, DISTINCT, GROUP BY) stays in SQLite's heap
//    (temp_store=MEMORY), which the query's memory bound counts, instead of
//    going to files of the temporary folder; the query cannot change it back,
//    as its rules refuse every PRAGMA.
// The reader's own query (SqliteQueryRules) runs under stricter rules that
// allow only what reading needs: the read actions (SELECT, reading a column,
// a recursive common table expression) and the functions listed in
// kReadingFunctions (the FeedReader README lists them too); every other
// action and function is refused, and the first refusal is the one told. It
// is bounded besides: a value holds at most kMaxSqliteValueBytes (SQLite's own
// length limit), and SQLite's memory grows by at most kMaxSqliteQueryMemory
// while it runs (below). It ends when the read is cancelled (the worker's
// stop, the read's deadline): it stops at its next step (its progress handler
// asks, and the driver's cancel interrupts it), and the functions whose one
// call could run for long (SqliteStoppableFunctions.h) give up inside the
// call.
//
// SQLite counts its memory for the whole process, and only a heap limit of the
// whole process refuses an allocation before it is made (one step of a query
// can make several values of the largest size). So while the query runs the
// heap limit is at most what SQLite held at its start plus the query's share:
// a limit that another user of SQLite set lower stays, one set higher (or
// none) is lowered, and it is put back afterwards only while it still holds
// the value set here (the soft limit, which SQLite lowers along with it,
// likewise). Between steps the query also stops once SQLite holds more than
// that, whatever another user did to the limit meanwhile.
//
// The driver gives no way to its SQLite handle, so the handle is taken where
// SQLite makes it: SQLite calls its automatic extensions for every
// connection it opens, and while a watch lives the ones opened on its thread
// are noted. The driver and this module share the one SQLite library of the
// process; a connection the watch does not see is not used.
// Registered while a watch lives only: the module may unload later, and
// SQLite must keep no pointer into it.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "odbc/SqliteStoppableFunctions.h"

struct sqlite3;

namespace feedreader::odbc {

class StatementCanceller;

class SqliteOpenWatch {
public:
    SqliteOpenWatch();
    ~SqliteOpenWatch();
    SqliteOpenWatch(const SqliteOpenWatch&) = delete;
    SqliteOpenWatch& operator=(const SqliteOpenWatch&) = delete;

    // Turns extension loading and the FTS3 tokenizer setting off and keeps
    // temporary data in memory in the connection opened meanwhile (its
    // authorizer is on from the open) and returns its handle; null unless
    // exactly one was seen and closed off.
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

// The heap limit of the process lowered to what SQLite holds now plus
// `share`, from construction to destruction (see above).
class HeapLimitShare {
public:
    explicit HeapLimitShare(std::int64_t share);
    ~HeapLimitShare();
    HeapLimitShare(const HeapLimitShare&) = delete;
    HeapLimitShare& operator=(const HeapLimitShare&) = delete;
    // What SQLite held at construction.
    std::int64_t usedAtStart() const { return m_usedAtStart; }

private:
    std::int64_t m_usedAtStart = 0;
    std::int64_t m_hardBefore = 0, m_softBefore = 0;
    std::int64_t m_set = 0;  // 0: the limit was left as it was
    std::int64_t m_softSet = 0;
};

// The rules of the reader's own query on `db`, from construction (before the
// statement is prepared) until destruction (after the statement is freed);
// the connection's own guard holds again afterwards (and the reader's own
// functions stay, untied from the read: StoppableFunctions). The query ends with the
// read: at the worker's `stop` flag, or when `statements` (the read's
// canceller, when there is one) is cancelled.
class SqliteQueryRules {
public:
    SqliteQueryRules(sqlite3* db, const std::atomic<bool>* stop, StatementCanceller* statements);
    ~SqliteQueryRules();
    SqliteQueryRules(const SqliteQueryRules&) = delete;
    SqliteQueryRules& operator=(const SqliteQueryRules&) = delete;

    // Why the rules refused the query, "" when they did not: the first
    // refused function or action, a value or the memory past its bound.
    std::string reason() const;
    // The functions could not be put in place, so the query is not run.
    bool incomplete() const { return !m_functions.installed(); }

private:
    static int authorize(void* self, int action, const char*, const char* a2, const char*, const char*);
    static int progress(void* self);
    void refuse(int action, const char* name);

    sqlite3* m_db;
    ReadEnd m_end;
    HeapLimitShare m_heap{kMaxSqliteQueryMemory};
    int m_lengthLimitBefore = 0;
    StoppableFunctions m_functions;
    // The first refusal: a function by name, else an action (and its table).
    std::string m_refusedFunction, m_refusedTable;
    int m_refusedAction = 0;
    bool m_refused = false;
    bool m_memoryPassed = false;
};

}  // namespace feedreader::odbc
