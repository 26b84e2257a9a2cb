#pragma once
// SQLite connections that the reader opens through the SQLite ODBC driver are
// closed to everything outside their database, at the connection itself, so
// no spelling of a query (case, comments, quoted names, nesting) gets past:
//  - the driver turns extension loading on, and load_extension() in a query
//    would load any library into the process: it is turned off again;
//  - an authorizer refuses the functions that reach files: load_extension
//    and the driver's own blob_import (reads a file) and blob_export (writes
//    one).
// The driver gives no way to its SQLite handle, so the handle is taken where
// SQLite makes it: SQLite calls its automatic extensions for every
// connection it opens, and while a watch lives the ones opened on its thread
// are noted. The driver and this module share the one SQLite library of the
// process; a connection the watch does not see is not used.
// Registered while a watch lives only: the module may unload later, and
// SQLite must keep no pointer into it.

#include <string>
#include <vector>

struct sqlite3;

namespace feedreader::odbc {

class SqliteOpenWatch {
public:
    SqliteOpenWatch();
    ~SqliteOpenWatch();
    SqliteOpenWatch(const SqliteOpenWatch&) = delete;
    SqliteOpenWatch& operator=(const SqliteOpenWatch&) = delete;

    // Turns extension loading off in the connection opened meanwhile (its
    // authorizer is on from the open); false unless exactly one was seen
    // and closed.
    bool closeOff();
    // A SQLite connection was opened on this thread while the watch lived.
    bool sawAny() const { return !m_opened.empty(); }

private:
    std::vector<sqlite3*> m_opened;
};

// The function the authorizer refused last on this thread, "" when none;
// taking it clears it.
std::string takeRefusedFunction();

}  // namespace feedreader::odbc
