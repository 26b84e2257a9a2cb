#include "odbc/SqliteGuard.h"

#include <sqlite3.h>

#include <algorithm>
#include <mutex>

#include "odbc/Odbc.h"

namespace feedreader::odbc {

namespace {

// The connections the watch of this thread notes, null without a watch.
thread_local std::vector<sqlite3*>* t_opened = nullptr;

std::mutex g_watchMutex;
int g_watches = 0;

// Functions that reach outside the database: a library, a pointer into the
// process, or a file read or written.
constexpr const char* kOutside[] = {"load_extension", "fts3_tokenizer", "blob_import", "blob_export"};

// Plain functions of values: text, numbers, dates, JSON read or built,
// aggregates and window functions. Not here: random values, the
// connection's own state (changes, last_insert_rowid, sqlite_*), blobs made
// of a length (randomblob, zeroblob), full-text and R-tree helpers, and
// everything that reaches outside the database.
// clang-format off
constexpr std::string_view kReadingFunctions[] = {
    "->", "->>", "abs", "acos", "acosh", "asin", "asinh", "atan", "atan2", "atanh", "avg", "ceil", "ceiling", "char",
    "coalesce", "cos", "cosh", "count", "cume_dist", "current_date", "current_time", "current_timestamp", "date",
    "datetime", "degrees", "dense_rank", "exp", "first_value", "floor", "format", "glob", "group_concat", "hex",
    "ifnull", "iif", "instr", "json", "json_array", "json_array_length", "json_extract", "json_group_array",
    "json_group_object", "json_object", "json_quote", "json_type", "json_valid", "julianday", "lag", "last_value",
    "lead", "length", "like", "likelihood", "likely", "ln", "log", "log10", "log2", "lower", "ltrim", "max", "min",
    "mod", "nth_value", "ntile", "nullif", "percent_rank", "pi", "pow", "power", "printf", "quote", "radians",
    "rank", "replace", "round", "row_number", "rtrim", "sign", "sin", "sinh", "sqrt", "strftime", "substr",
    "substring", "sum", "tan", "tanh", "time", "total", "trim", "trunc", "typeof", "unicode", "unixepoch",
    "unlikely", "upper"
};
// clang-format on

bool isReadingFunction(std::string_view name) {
    return std::any_of(std::begin(kReadingFunctions), std::end(kReadingFunctions), [&](std::string_view f) {
        return f.size() == name.size() && sqlite3_strnicmp(f.data(), name.data(), static_cast<int>(f.size())) == 0;
    });
}

int authorize(void*, int action, const char*, const char* function, const char*, const char*) {
    if (action != SQLITE_FUNCTION || !function) return SQLITE_OK;
    for (const char* name : kOutside) {
        if (sqlite3_stricmp(function, name) == 0) return SQLITE_DENY;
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

// SQLite's temporary data (a large sort, DISTINCT, GROUP BY, temporary
// tables) kept in its heap, where the query's memory bound counts it, not in
// files of the temporary folder, which no bound counts; true once it holds.
bool temporaryDataInMemory(sqlite3* db) {
    if (sqlite3_exec(db, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    sqlite3_stmt* statement = nullptr;
    bool inMemory = false;
    if (sqlite3_prepare_v2(db, "PRAGMA temp_store", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        inMemory = sqlite3_column_int(statement, 0) == 2;
    sqlite3_finalize(statement);
    return inMemory;
}

// How often (in virtual machine steps) the progress handler asks whether the
// read has ended and how much memory SQLite holds.
constexpr int kProgressSteps = 1000;

// What a refused action was, for the reason.
const char* actionName(int action, const std::string& table) {
    switch (action) {
        case SQLITE_PRAGMA:
            return "a PRAGMA";
        case SQLITE_ATTACH:  // VACUUM too: it opens a database file as ATTACH does
        case SQLITE_DETACH:
            return "an ATTACH, DETACH or VACUUM";
        case SQLITE_TRANSACTION:
        case SQLITE_SAVEPOINT:
            return "a transaction statement";
        case SQLITE_UPDATE:
            // SQLite refuses a statement that would change its schema table
            // before it asks; it asks this when it sets up a table-valued
            // function (an eponymous virtual table) that the query reads.
            if (sqlite3_stricmp(table.c_str(), "sqlite_master") == 0 ||
                sqlite3_stricmp(table.c_str(), "sqlite_schema") == 0)
                return "a table-valued function (such as json_each or pragma_table_info)";
            return "a change of a table";
        case SQLITE_INSERT:
        case SQLITE_DELETE:
            return "a change of a table";
        default:
            return "a statement that does more than read";
    }
}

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

sqlite3* SqliteOpenWatch::closeOff() {
    // The driver opens one database per connection: with more (one of them
    // perhaps closed again) or none, which is the connection's is unknown.
    if (m_opened.size() != 1) return nullptr;
    sqlite3* db = m_opened.front();
    int tokenizer = 1;
    if (sqlite3_enable_load_extension(db, 0) != SQLITE_OK ||
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, &tokenizer) != SQLITE_OK || tokenizer != 0 ||
        !temporaryDataInMemory(db))
        return nullptr;
    return db;
}

std::span<const std::string_view> readingFunctions() { return kReadingFunctions; }

HeapLimitShare::HeapLimitShare(std::int64_t share) {
    m_usedAtStart = sqlite3_memory_used();
    m_hardBefore = sqlite3_hard_heap_limit64(-1);
    m_softBefore = sqlite3_soft_heap_limit64(-1);
    const std::int64_t mine = m_usedAtStart + share;
    if (m_hardBefore != 0 && m_hardBefore <= mine) return;  // a lower one holds already
    sqlite3_hard_heap_limit64(mine);
    m_set = mine;
    m_softSet = sqlite3_soft_heap_limit64(-1);
}

HeapLimitShare::~HeapLimitShare() {
    if (m_set == 0 || sqlite3_hard_heap_limit64(-1) != m_set) return;
    // Setting the hard limit moves the soft one too (lowering it, or clearing
    // it with the hard one), so the soft one goes back after it, when it is
    // still as the lowering left it.
    const bool softAsLeft = sqlite3_soft_heap_limit64(-1) == m_softSet;
    sqlite3_hard_heap_limit64(m_hardBefore);
    if (softAsLeft) sqlite3_soft_heap_limit64(m_softBefore);
}

SqliteQueryRules::SqliteQueryRules(sqlite3* db, const std::atomic<bool>* stop, StatementCanceller* statements)
    : m_db(db), m_end{stop, statements}, m_functions(db, m_end) {
    sqlite3_set_authorizer(m_db, &SqliteQueryRules::authorize, this);
    sqlite3_progress_handler(m_db, kProgressSteps, &SqliteQueryRules::progress, this);
    m_lengthLimitBefore = sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, kMaxSqliteValueBytes);
}

SqliteQueryRules::~SqliteQueryRules() {
    sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, m_lengthLimitBefore);
    sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    sqlite3_set_authorizer(m_db, authorize, nullptr);
}

void SqliteQueryRules::refuse(int action, const char* name) {
    if (m_refused) return;  // the first refusal tells what the query asked for
    m_refused = true;
    if (action == SQLITE_FUNCTION) {
        m_refusedFunction = name ? name : "";
    } else {
        m_refusedAction = action;
        m_refusedTable = name ? name : "";
    }
}

int SqliteQueryRules::authorize(void* self, int action, const char* a1, const char* a2, const char*, const char*) {
    auto* rules = static_cast<SqliteQueryRules*>(self);
    switch (action) {
        case SQLITE_SELECT:
        case SQLITE_READ:
        case SQLITE_RECURSIVE:
            return SQLITE_OK;
        case SQLITE_FUNCTION:
            if (a2 && isReadingFunction(a2)) return SQLITE_OK;
            rules->refuse(action, a2);
            return SQLITE_DENY;
        default:
            rules->refuse(action, a1);
            return SQLITE_DENY;
    }
}

int SqliteQueryRules::progress(void* self) {
    auto* rules = static_cast<SqliteQueryRules*>(self);
    if (rules->m_end.reached()) return 1;
    if (sqlite3_memory_used() - rules->m_heap.usedAtStart() <= kMaxSqliteQueryMemory) return 0;
    rules->m_memoryPassed = true;
    return 1;
}

std::string SqliteQueryRules::reason() const {
    if (!m_refusedFunction.empty())
        return "The query calls " + m_refusedFunction +
               ", which a reader's query may not: it may call only the functions the FeedReader README lists.";
    if (m_refusedAction != 0)
        return std::string("The query holds ") + actionName(m_refusedAction, m_refusedTable) +
               ", which a reader's query may not.";
    const std::string memory = "The query would use more than " + std::to_string(kMaxSqliteQueryMemory >> 20) +
                               " MiB of memory, the most a query may use.";
    if (m_memoryPassed) return memory;
    switch (sqlite3_errcode(m_db)) {
        case SQLITE_TOOBIG:
            return "A value of the query would be larger than " + std::to_string(kMaxSqliteValueBytes >> 20) +
                   " MiB, the most a value may hold.";
        case SQLITE_NOMEM:
            return memory;
        default:
            return {};
    }
}

}  // namespace feedreader::odbc
