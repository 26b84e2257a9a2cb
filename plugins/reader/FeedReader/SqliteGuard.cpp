#include "SqliteGuard.h"

#include <sqlite3.h>

#include <mutex>

namespace feedreader::odbc {

namespace {

// The connections the watch of this thread notes, null without a watch.
thread_local std::vector<sqlite3*>* t_opened = nullptr;
thread_local std::string t_refused;

std::mutex g_watchMutex;
int g_watches = 0;

// Functions that reach outside the database: a library, or a file read or
// written.
constexpr const char* kOutside[] = {"load_extension", "blob_import", "blob_export"};

int authorize(void*, int action, const char*, const char* function, const char*, const char*) {
    if (action != SQLITE_FUNCTION || !function) return SQLITE_OK;
    for (const char* name : kOutside) {
        if (sqlite3_stricmp(function, name) == 0) {
            t_refused = name;
            return SQLITE_DENY;
        }
    }
    return SQLITE_OK;
}

// The authorizer goes on at once, while the handle is surely the one just
// opened; extension loading, which the driver turns on after the open, is
// turned off once the driver is done.
int noteOpened(sqlite3* db, const char**, const sqlite3_api_routines*) {
    if (!t_opened) return SQLITE_OK;
    t_opened->push_back(db);
    return sqlite3_set_authorizer(db, authorize, nullptr);
}

// SQLite takes automatic extensions as plain function pointers.
using Entry = void (*)();
Entry noteEntry() { return reinterpret_cast<Entry>(&noteOpened); }

}  // namespace

SqliteOpenWatch::SqliteOpenWatch() {
    t_opened = &m_opened;
    std::lock_guard<std::mutex> lock(g_watchMutex);
    if (g_watches++ == 0) sqlite3_auto_extension(noteEntry());
}

SqliteOpenWatch::~SqliteOpenWatch() {
    t_opened = nullptr;
    std::lock_guard<std::mutex> lock(g_watchMutex);
    if (--g_watches == 0) sqlite3_cancel_auto_extension(noteEntry());
}

bool SqliteOpenWatch::closeOff() {
    // The driver opens one database per connection: with more (one of them
    // perhaps closed again) or none, which is the connection's is unknown.
    return m_opened.size() == 1 && sqlite3_enable_load_extension(m_opened.front(), 0) == SQLITE_OK;
}

std::string takeRefusedFunction() {
    std::string refused;
    refused.swap(t_refused);
    return refused;
}

}  // namespace feedreader::odbc
