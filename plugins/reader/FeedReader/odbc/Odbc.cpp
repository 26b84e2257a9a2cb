/*
 * Wraps the ODBC driver manager's wide-character calls for the reader: a failing call's diagnostic
 * records go into a Failure, which writeFailure turns into text. A Connection allocates its
 * environment and connection handle, connects, and may switch to read-only and close off a SQLite
 * database it sees. A Statement allocates its handle on an open Connection, then executes, or
 * prepares and runs, SQL, describes the result's columns, fetches rows and reads their values in
 * column order. Execute, run and fetch hold the statement handle in an optional StatementCanceller
 * during the driver call, so another thread can cancel it through that mutex-guarded slot. The
 * driver and data-source lists use a short-lived environment of their own.
 */
#include "odbc/Odbc.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>
#include <sqlucode.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "common/ReaderText.h"
#include "fontis_shared/Utf16Text.h"
#include "odbc/SqliteGuard.h"

// Every reinterpret_cast between char16_t and SQLWCHAR in this file relies on the two having the
// same size.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager must use UTF-16 wide characters");

namespace feedreader::odbc {

namespace {

// A failure report never grows past this many records.
constexpr int kMaxRecords = 8;

std::u16string wide(std::string_view text) { return fontis::toUtf16(text); }

// Points into the string's own buffer, so it stays valid only while that string lives unchanged.
SQLWCHAR* wptr(std::u16string& text) { return reinterpret_cast<SQLWCHAR*>(text.data()); }

// Converts exactly `units` UTF-16 units and does not look for a terminating NUL.
std::string narrow(const SQLWCHAR* text, std::size_t units) {
    return fontis::toUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text), units));
}

// Fills `failure` with the return code and up to kMaxRecords diagnostic records, asking for
// records 1, 2, … until the driver has no more. A null handle leaves the records empty, so
// writeFailure prints only the return code.
void collect(SQLSMALLINT type, SQLHANDLE handle, SQLRETURN code, Failure& failure) {
    failure.returnCode = code;
    failure.records.clear();
    if (!handle) return;
    for (SQLSMALLINT i = 1; i <= kMaxRecords; ++i) {
        // Five SQLSTATE characters plus the terminating NUL.
        SQLWCHAR state[6] = {};
        SQLWCHAR message[1024];
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        const SQLRETURN r = SQLGetDiagRecW(type, handle, i, state, &native, message,
                                           static_cast<SQLSMALLINT>(std::size(message)), &length);
        if (!SQL_SUCCEEDED(r)) break;
        Diagnostic d;
        d.state = narrow(state, 5);
        d.nativeCode = native;
        // `length` is the whole message's length in characters and can exceed the buffer when the
        // message was cut. A 1500-character message is therefore read as 1023 units, the buffer
        // less its terminator.
        d.message = narrow(message, std::clamp<std::size_t>(length, 0, std::size(message) - 1));
        failure.records.push_back(std::move(d));
    }
}

// The "[vendor][component]" head of a driver message, and the rest.
void splitSource(const std::string& message, std::string& source, std::string& description) {
    std::size_t end = 0;
    // Takes each bracketed group at the start in turn. "[a][b]text" gives source "[a][b]" and
    // description "text"; for "[a][b" the unclosed group stops the scan, giving "[a]" and "[b".
    while (end < message.size() && message[end] == '[') {
        const std::size_t close = message.find(']', end);
        if (close == std::string::npos) break;
        end = close + 1;
    }
    source = message.substr(0, end);
    description = message.substr(end);
}

// Plain column kinds by SQL type; the wide character types are text.
bool isText(int t) {
    return t == SQL_CHAR || t == SQL_VARCHAR || t == SQL_LONGVARCHAR || t == SQL_WCHAR || t == SQL_WVARCHAR ||
           t == SQL_WLONGVARCHAR;
}

// Holds the statement in the canceller's slot for the length of one driver call.
class CancellableCall {
public:
    CancellableCall(StatementCanceller* canceller, void* statement)
        : m_canceller(canceller), m_entered(!canceller || canceller->enter(statement)) {}
    ~CancellableCall() {
        // Only a call that entered leaves, so a refused call never empties the slot.
        if (m_canceller && m_entered) m_canceller->leave();
    }
    CancellableCall(const CancellableCall&) = delete;
    CancellableCall& operator=(const CancellableCall&) = delete;
    bool refused() const { return !m_entered; }

private:
    StatementCanceller* m_canceller;
    bool m_entered;
};

// The failure of a call refused after a cancel, in the driver's own terms.
void cancelledFailure(Failure& failure) {
    failure.returnCode = SQL_ERROR;
    failure.records = {Diagnostic{"HY008", 0, "Operation canceled"}};
}

}  // namespace

bool StatementCanceller::enter(void* statement) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The check and the store share the mutex with cancelWith, so a cancel either sees this
    // statement in the slot or has already set m_ended and refuses it.
    if (m_ended.load() != Ended::No) return false;
    m_statement = statement;
    return true;
}

void StatementCanceller::leave() {
    {
        // The slot is emptied under the lock; the notify that follows wakes a cancelWith waiting
        // for the call to end.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_statement = nullptr;
    }
    m_left.notify_all();
}

void StatementCanceller::cancel() { cancelWith(Ended::Stopped, true); }

void StatementCanceller::cancelRead() { cancelWith(Ended::TimedOut, false); }

void StatementCanceller::cancelWith(Ended why, bool forGood) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // m_stopped stays set for good, so startRead never reopens the slot after the worker's stop.
    if (forGood) m_stopped = true;
    // A stop that comes after the deadline still says the read was stopped.
    if (m_ended.load() == Ended::No || forGood) m_ended = why;
    // Repeats the cancel every 50 ms while a statement is in the slot. wait_for releases the
    // mutex, so leave() can empty the slot; the server cancel runs on this thread with the mutex
    // held.
    while (m_statement) {
        SQLCancel(m_statement);
        if (m_serverCancel) m_serverCancel();
        m_left.wait_for(lock, std::chrono::milliseconds(50));
    }
}

void StatementCanceller::setServerCancel(std::function<void()> cancel) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_serverCancel = std::move(cancel);
}

void StatementCanceller::startRead() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only a deadline's end is reset; after a stop, enter keeps refusing.
    if (!m_stopped) m_ended = Ended::No;
}

bool StatementCanceller::busy() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_statement != nullptr;
}

void writeFailure(std::string& out, const Failure& failure) {
    out += "Error\n";
    if (failure.records.empty()) {
        out += "ODBC call failed with return code " + std::to_string(failure.returnCode) + "\n";
        return;
    }
    for (const Diagnostic& d : failure.records) {
        std::string source, description;
        splitSource(d.message, source, description);
        // A message without a bracketed head is attributed to the connection's driver name.
        if (source.empty()) source = failure.driver;
        out += "\tSQLSTATE = " + d.state + "\n";
        out += "\tNative code = " + std::to_string(d.nativeCode) + "\n";
        out += "\tSource = " + source + "\n";
        out += "\tDescription = " + description + "\n";
    }
}

ColumnKind columnKind(int t, bool isUnsigned) {
    switch (t) {
        case SQL_TINYINT:
        case SQL_SMALLINT:
        case SQL_INTEGER:
        case SQL_BIGINT:
            // The signed or unsigned kind comes from the column's SQL_DESC_UNSIGNED attribute, so
            // an unsigned BIGINT can be read through getUnsigned without a sign.
            return isUnsigned ? ColumnKind::Unsigned : ColumnKind::Integer;
        case SQL_REAL:
            return ColumnKind::Real;
        case SQL_FLOAT:
        case SQL_DOUBLE:
            return ColumnKind::Double;
        case SQL_DECIMAL:
        case SQL_NUMERIC:
            return ColumnKind::Decimal;
        case SQL_BIT:
            return ColumnKind::Bit;
        case SQL_DATE:
        case SQL_TIME:
        case SQL_TIMESTAMP:
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIME:
        case SQL_TYPE_TIMESTAMP:
            return ColumnKind::DateTime;
        default:
            // Every type not listed above is Text when it is one of the narrow or wide character
            // types, and Other in all remaining cases.
            return isText(t) ? ColumnKind::Text : ColumnKind::Other;
    }
}

namespace {

// An environment for the set-up's lists, freed on every path.
class ListingEnvironment {
public:
    ListingEnvironment() {
        // When the allocation fails, get() is null and the listers return an empty list. ODBC 3 is
        // declared before any listing call is made on the environment.
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env))) m_env = nullptr;
        if (m_env) SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    }
    ~ListingEnvironment() {
        if (m_env) SQLFreeHandle(SQL_HANDLE_ENV, m_env);
    }
    ListingEnvironment(const ListingEnvironment&) = delete;
    ListingEnvironment& operator=(const ListingEnvironment&) = delete;
    SQLHENV get() const { return m_env; }

private:
    SQLHENV m_env = nullptr;
};

// The value of `key` (case-blind, as the set-up files are read) among
// "key=value" texts that each end in a NUL.
std::string attributeValue(const SQLWCHAR* attributes, std::size_t units, std::string_view key) {
    std::size_t start = 0;
    // Stops at an empty item, which is the second NUL that ends the list, or at `units`. For
    // "Driver=a\0Setup=b\0\0" with key "driver" the result is "a".
    while (start < units && attributes[start] != 0) {
        std::size_t end = start;
        while (end < units && attributes[end] != 0) ++end;
        const std::string item = narrow(attributes + start, end - start);
        const std::size_t eq = item.find('=');
        if (eq != std::string::npos && equalNoCase(std::string_view(item).substr(0, eq), key))
            return item.substr(eq + 1);
        start = end + 1;
    }
    return {};
}

}  // namespace

std::vector<InstalledDriver> installedDrivers() {
    std::vector<InstalledDriver> drivers;
    ListingEnvironment env;
    if (!env.get()) return drivers;
    SQLWCHAR name[256];
    SQLWCHAR attributes[2048];
    SQLSMALLINT length = 0, attributesLength = 0;
    // FETCH_FIRST starts the list and FETCH_NEXT continues it. The first unsuccessful return,
    // normally SQL_NO_DATA after the last driver, ends the loop and keeps what was listed so far.
    for (SQLUSMALLINT direction = SQL_FETCH_FIRST;; direction = SQL_FETCH_NEXT) {
        const SQLRETURN r = SQLDriversW(env.get(), direction, name, static_cast<SQLSMALLINT>(std::size(name)), &length,
                                        attributes, static_cast<SQLSMALLINT>(std::size(attributes)), &attributesLength);
        if (!SQL_SUCCEEDED(r)) break;
        InstalledDriver d;
        // The returned length can exceed the buffer when a name was cut, hence the clamp to the
        // buffer less its terminator.
        d.name = narrow(name, std::clamp<std::size_t>(length, 0, std::size(name) - 1));
        d.library = attributeValue(attributes, std::clamp<std::size_t>(attributesLength, 0, std::size(attributes) - 1),
                                   "Driver");
        drivers.push_back(std::move(d));
    }
    return drivers;
}

std::vector<DataSource> dataSources() {
    std::vector<DataSource> sources;
    ListingEnvironment env;
    if (!env.get()) return sources;
    SQLWCHAR name[256], driver[256];
    SQLSMALLINT nameLength = 0, driverLength = 0;
    // Walks the data sources the same way installedDrivers walks the drivers.
    for (SQLUSMALLINT direction = SQL_FETCH_FIRST;; direction = SQL_FETCH_NEXT) {
        const SQLRETURN r =
            SQLDataSourcesW(env.get(), direction, name, static_cast<SQLSMALLINT>(std::size(name)), &nameLength, driver,
                            static_cast<SQLSMALLINT>(std::size(driver)), &driverLength);
        if (!SQL_SUCCEEDED(r)) break;
        sources.push_back({narrow(name, std::clamp<std::size_t>(nameLength, 0, std::size(name) - 1)),
                           narrow(driver, std::clamp<std::size_t>(driverLength, 0, std::size(driver) - 1))});
    }
    return sources;
}

Connection::~Connection() {
    // Rolls back an open transaction, disconnects and frees the connection handle, and frees the
    // environment only afterwards, because the connection handle belongs to it.
    if (m_dbc) {
        if (m_inTransaction) SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
        SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
    }
    if (m_env) SQLFreeHandle(SQL_HANDLE_ENV, m_env);
}

bool Connection::open(std::string_view connectionString, bool readOnly, Failure& failure, int loginTimeoutSeconds) {
    SQLRETURN r = SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env);
    if (!SQL_SUCCEEDED(r)) {
        m_env = nullptr;
        // With no handle yet, the failure carries only the return code.
        collect(SQL_HANDLE_ENV, nullptr, r, failure);
        return false;
    }
    // The ODBC version must be set before a connection handle can be allocated on the environment.
    SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLHDBC dbc = nullptr;
    r = SQLAllocHandle(SQL_HANDLE_DBC, m_env, &dbc);
    if (!SQL_SUCCEEDED(r)) {
        // m_env stays set here, and the destructor frees it.
        collect(SQL_HANDLE_ENV, m_env, r, failure);
        return false;
    }
    // Asked for before connecting: some drivers take it only then.
    if (readOnly) SQLSetConnectAttrW(dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
    // A login timeout of zero would mean none at all in ODBC, so at least one second is asked for.
    SQLSetConnectAttrW(dbc, SQL_ATTR_LOGIN_TIMEOUT,
                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(std::max(loginTimeoutSeconds, 1))), 0);
    std::u16string text = wide(connectionString);
    // Created before the connect so it can see a SQLite database that the driver opens during the
    // connect.
    SqliteOpenWatch sqlite;
    // The length parameter is an SQLSMALLINT, so the string is passed as at most 32767 UTF-16
    // units.
    r = SQLDriverConnectW(dbc, nullptr, wptr(text), static_cast<SQLSMALLINT>(std::min<std::size_t>(text.size(), 32767)),
                          nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(r)) {
        collect(SQL_HANDLE_DBC, dbc, r, failure);
        // The handle is not yet in m_dbc, so it is freed here rather than by the destructor.
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        return false;
    }
    // From here on the destructor disconnects, even when a later step below returns false.
    m_dbc = dbc;
    SQLWCHAR name[256] = {};
    SQLSMALLINT length = 0;
    // SQLGetInfoW takes and returns lengths in bytes: a 20-byte name is 10 units.
    if (SQL_SUCCEEDED(SQLGetInfoW(m_dbc, SQL_DRIVER_NAME, name, sizeof name, &length)))
        m_driver = narrow(name, std::min<std::size_t>(length / sizeof(SQLWCHAR), std::size(name) - 1));
    // A SQLite handle opened meanwhile is closed off whatever the driver
    // calls its database; a SQLite database whose handle was not seen is not used.
    if ((sqlite.sawAny() || dbmsName() == "SQLite") && !(m_sqlite = sqlite.closeOff())) {
        failure.returnCode = SQL_ERROR;
        failure.driver = m_driver;
        failure.records = {Diagnostic{"HY000", 0,
                                      "[FeedReader]The SQLite connection could not be closed to extensions, so it is "
                                      "not used."}};
        return false;
    }
    // A failing makeReadOnly returns false but leaves the connection open, with isOpen() true.
    return !readOnly || makeReadOnly(failure);
}

std::string Connection::dbmsName() const {
    SQLWCHAR name[256] = {};
    SQLSMALLINT length = 0;
    // Empty when the connection is not open or the driver does not answer; the value is asked for
    // again on each call.
    if (!m_dbc || !SQL_SUCCEEDED(SQLGetInfoW(m_dbc, SQL_DBMS_NAME, name, sizeof name, &length))) return {};
    return narrow(name, std::min<std::size_t>(length / sizeof(SQLWCHAR), std::size(name) - 1));
}

bool Connection::makeReadOnly(Failure& failure) {
    SQLSetConnectAttrW(m_dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
    // The SQLite and PostgreSQL drivers accept the access mode but do not
    // keep to it; each database has a switch of its own.
    const std::string dbms = dbmsName();
    const char* statement = nullptr;
    if (dbms == "SQLite")
        statement = "PRAGMA query_only=1";
    else if (dbms == "PostgreSQL")
        statement = "SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY";
    // Any other product gets only the access-mode request above, and the result is true.
    if (!statement) return true;
    // A statement without a canceller, so this setting cannot be cancelled.
    Statement s(*this);
    return s.execute(statement, failure);
}

bool Connection::begin(Failure& failure) {
    const SQLRETURN r =
        SQLSetConnectAttrW(m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
    // m_inTransaction tells the destructor to roll back a transaction that is still open.
    m_inTransaction = SQL_SUCCEEDED(r);
    if (m_inTransaction) return true;
    collect(SQL_HANDLE_DBC, m_dbc, r, failure);
    return false;
}

bool Connection::commit(Failure& failure) {
    SQLRETURN r = SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_COMMIT);
    if (SQL_SUCCEEDED(r))
        r = SQLSetConnectAttrW(m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    // The flag is cleared only when both the commit and the return to auto-commit succeed.
    if (SQL_SUCCEEDED(r)) m_inTransaction = false;
    if (SQL_SUCCEEDED(r)) return true;
    collect(SQL_HANDLE_DBC, m_dbc, r, failure);
    return false;
}

bool Connection::rollback(Failure& failure) {
    // Leaves m_inTransaction set and auto-commit off, as the header describes.
    const SQLRETURN r = SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
    if (SQL_SUCCEEDED(r)) return true;
    collect(SQL_HANDLE_DBC, m_dbc, r, failure);
    return false;
}

Statement::Statement(Connection& connection) : m_connection(connection) {
    SQLHSTMT stmt = nullptr;
    // m_stmt stays null when the connection is not open or the allocation fails; valid() reports
    // this.
    if (connection.handle() && SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection.handle(), &stmt)))
        m_stmt = stmt;
}

Statement::~Statement() {
    if (m_stmt) SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
}

bool Statement::execute(std::string_view sql, Failure& failure) {
    failure.driver = m_connection.driver();
    if (!m_stmt) {
        // Reports the failure with the connection's records. With no connection handle at all,
        // only the return code remains.
        collect(SQL_HANDLE_DBC, m_connection.handle(), SQL_INVALID_HANDLE, failure);
        return false;
    }
    std::u16string text = wide(sql);
    // Only the SQLExecDirectW call itself is held in the canceller's slot.
    CancellableCall call(m_canceller, m_stmt);
    if (call.refused()) {
        cancelledFailure(failure);
        return false;
    }
    const SQLRETURN r = SQLExecDirectW(m_stmt, wptr(text), static_cast<SQLINTEGER>(text.size()));
    // SQL_NO_DATA: a statement that touched no row, which is no failure.
    if (SQL_SUCCEEDED(r) || r == SQL_NO_DATA) return true;
    collect(SQL_HANDLE_STMT, m_stmt, r, failure);
    return false;
}

bool Statement::prepare(std::string_view sql, Failure& failure) {
    failure.driver = m_connection.driver();
    if (!m_stmt) {
        collect(SQL_HANDLE_DBC, m_connection.handle(), SQL_INVALID_HANDLE, failure);
        return false;
    }
    std::u16string text = wide(sql);
    // Preparing does not enter the canceller; the execution that run() starts is what can be
    // cancelled.
    const SQLRETURN r = SQLPrepareW(m_stmt, wptr(text), static_cast<SQLINTEGER>(text.size()));
    if (SQL_SUCCEEDED(r)) return true;
    collect(SQL_HANDLE_STMT, m_stmt, r, failure);
    return false;
}

bool Statement::run(const std::vector<Parameter>& parameters, Failure& failure) {
    failure.driver = m_connection.driver();
    // The bound buffers must live until SQLExecute returns.
    std::vector<std::u16string> texts(parameters.size());
    std::vector<double> numbers(parameters.size());
    std::vector<SQLCHAR> bits(parameters.size());
    std::vector<SQLLEN> lengths(parameters.size());
    // Drops the bindings of an earlier run, so none of them survives into this one.
    SQLFreeStmt(m_stmt, SQL_RESET_PARAMS);
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const Parameter& p = parameters[i];
        const auto n = static_cast<SQLUSMALLINT>(i + 1);
        SQLRETURN r = SQL_SUCCESS;
        switch (p.kind) {
            case Parameter::Kind::Null:
                // A null is bound as a wide-text parameter whose indicator says SQL_NULL_DATA; no
                // buffer is given.
                lengths[i] = SQL_NULL_DATA;
                r = SQLBindParameter(m_stmt, n, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 1, 0, nullptr, 0,
                                     &lengths[i]);
                break;
            case Parameter::Kind::Number:
                numbers[i] = p.number;
                lengths[i] = 0;
                // Every number goes as a double, with 15 as its column size.
                r = SQLBindParameter(m_stmt, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, &numbers[i], 0,
                                     &lengths[i]);
                break;
            case Parameter::Kind::Bit:
                bits[i] = p.number != 0 ? 1 : 0;
                lengths[i] = 0;
                r = SQLBindParameter(m_stmt, n, SQL_PARAM_INPUT, SQL_C_BIT, SQL_BIT, 1, 0, &bits[i], 0, &lengths[i]);
                break;
            case Parameter::Kind::Text:
                texts[i] = wide(p.text);
                // The length is in bytes: "abc" is 3 units, so 6 bytes with column size 3. An
                // empty text has length 0 but column size 1. lengths[i] serves as both the buffer
                // length and the indicator.
                lengths[i] = static_cast<SQLLEN>(texts[i].size() * sizeof(SQLWCHAR));
                r = SQLBindParameter(m_stmt, n, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                                     std::max<SQLULEN>(texts[i].size(), 1), 0, wptr(texts[i]), lengths[i], &lengths[i]);
                break;
        }
        // The first bind that fails stops the run, and its records are reported.
        if (!SQL_SUCCEEDED(r)) {
            collect(SQL_HANDLE_STMT, m_stmt, r, failure);
            return false;
        }
    }
    CancellableCall call(m_canceller, m_stmt);
    if (call.refused()) {
        cancelledFailure(failure);
        return false;
    }
    const SQLRETURN r = SQLExecute(m_stmt);
    if (SQL_SUCCEEDED(r) || r == SQL_NO_DATA) return true;
    collect(SQL_HANDLE_STMT, m_stmt, r, failure);
    return false;
}

bool Statement::columns(std::vector<Column>& out, Failure& failure) {
    out.clear();
    SQLSMALLINT count = 0;
    // A statement without a result set has zero columns, so `out` stays empty and the call returns
    // true.
    SQLRETURN r = SQLNumResultCols(m_stmt, &count);
    if (!SQL_SUCCEEDED(r)) {
        collect(SQL_HANDLE_STMT, m_stmt, r, failure);
        return false;
    }
    for (SQLSMALLINT c = 1; c <= count; ++c) {
        SQLWCHAR name[512] = {};
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        r = SQLDescribeColW(m_stmt, static_cast<SQLUSMALLINT>(c), name, static_cast<SQLSMALLINT>(std::size(name)),
                            &nameLength, &type, &size, &digits, &nullable);
        if (!SQL_SUCCEEDED(r)) {
            collect(SQL_HANDLE_STMT, m_stmt, r, failure);
            return false;
        }
        // The attribute's result is not checked; when the driver does not set it, SQL_FALSE keeps
        // the column signed.
        SQLLEN isUnsigned = SQL_FALSE;
        SQLColAttributeW(m_stmt, static_cast<SQLUSMALLINT>(c), SQL_DESC_UNSIGNED, nullptr, 0, nullptr, &isUnsigned);
        Column column;
        // nameLength counts characters and may exceed the buffer when the name was cut.
        column.name = narrow(name, std::clamp<std::size_t>(nameLength, 0, std::size(name) - 1));
        column.sqlType = type;
        column.kind = columnKind(type, isUnsigned == SQL_TRUE);
        out.push_back(std::move(column));
    }
    return true;
}

bool Statement::fetch(Failure& failure, bool& failed) {
    CancellableCall call(m_canceller, m_stmt);
    if (call.refused()) {
        cancelledFailure(failure);
        failed = true;
        return false;
    }
    const SQLRETURN r = SQLFetch(m_stmt);
    if (SQL_SUCCEEDED(r)) return true;
    // At the end of the data `failed` is left untouched, so the caller must start it false to tell
    // the end from a failure.
    if (r != SQL_NO_DATA) {
        collect(SQL_HANDLE_STMT, m_stmt, r, failure);
        failed = true;
    }
    return false;
}

namespace {

// Reads one fixed-size value into a T through the given C type.
template <typename T>
std::optional<T> getFixed(void* stmt, int column, SQLSMALLINT cType, Failure& failure, bool& failed) {
    T value{};
    SQLLEN indicator = 0;
    const SQLRETURN r = SQLGetData(stmt, static_cast<SQLUSMALLINT>(column), cType, &value, sizeof value, &indicator);
    if (!SQL_SUCCEEDED(r)) {
        collect(SQL_HANDLE_STMT, stmt, r, failure);
        failed = true;
        return std::nullopt;
    }
    // A null gives nullopt without setting `failed`; the caller tells a null from a failure by
    // that flag.
    if (indicator == SQL_NULL_DATA) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::int64_t> Statement::getInteger(int column, Failure& failure, bool& failed) {
    // The driver name is set first, so a failure report names the driver.
    failure.driver = m_connection.driver();
    return getFixed<std::int64_t>(m_stmt, column, SQL_C_SBIGINT, failure, failed);
}

std::optional<std::uint64_t> Statement::getUnsigned(int column, Failure& failure, bool& failed) {
    failure.driver = m_connection.driver();
    return getFixed<std::uint64_t>(m_stmt, column, SQL_C_UBIGINT, failure, failed);
}

std::optional<double> Statement::getDouble(int column, Failure& failure, bool& failed) {
    failure.driver = m_connection.driver();
    return getFixed<double>(m_stmt, column, SQL_C_DOUBLE, failure, failed);
}

std::optional<float> Statement::getReal(int column, Failure& failure, bool& failed) {
    failure.driver = m_connection.driver();
    return getFixed<float>(m_stmt, column, SQL_C_FLOAT, failure, failed);
}

std::optional<std::u16string> Statement::getText(int column, std::size_t maxBytes, Failure& failure, bool& failed) {
    failure.driver = m_connection.driver();
    std::u16string out;
    // Once the first piece tells how much is left, the rest comes in one
    // more piece: a driver that converts the whole text again for every
    // piece would otherwise take time growing with the square of its length.
    std::vector<char16_t> buffer(4096);
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN r = SQLGetData(m_stmt, static_cast<SQLUSMALLINT>(column), SQL_C_WCHAR, buffer.data(),
                                       static_cast<SQLLEN>(buffer.size() * sizeof(char16_t)), &indicator);
        if (r == SQL_NO_DATA) break;  // every piece was read
        if (!SQL_SUCCEEDED(r)) {
            collect(SQL_HANDLE_STMT, m_stmt, r, failure);
            failed = true;
            return std::nullopt;
        }
        // A null value is reported on the first piece; `out` is still empty at that point.
        if (indicator == SQL_NULL_DATA) return std::nullopt;
        // A piece fills the buffer but its terminator when more follows.
        const std::size_t room = buffer.size() - 1;
        std::size_t units = room;
        // The indicator holds the bytes that were left before this call; with SQL_NO_TOTAL the
        // length is unknown and a full buffer is assumed.
        if (indicator != SQL_NO_TOTAL && static_cast<std::size_t>(indicator) / sizeof(char16_t) <= room)
            units = static_cast<std::size_t>(indicator) / sizeof(char16_t);
        out.append(buffer.data(), units);
        // Stops when the piece was shorter than the room or the driver said the text is complete.
        // For 3000 units the indicator is 6000 bytes, so 3000 units are taken in one call.
        if (units < room || r == SQL_SUCCESS) break;
        // maxBytes 8000 is 4000 units; a first piece of 4095 units is 8190 bytes, so reading stops
        // here.
        if (out.size() * sizeof(char16_t) >= maxBytes) break;
        if (indicator != SQL_NO_TOTAL) {
            // The indicator counted what was left before this piece.
            const std::size_t left = static_cast<std::size_t>(indicator) / sizeof(char16_t) - units;
            const std::size_t allowed = maxBytes / sizeof(char16_t) - out.size();
            // The buffer is sized to what is left, at most the allowance, plus the terminator. For
            // 10000 units, 4095 come first and the buffer grows to 5906; the second call then
            // returns 5905 units with SQL_SUCCESS.
            buffer.resize(std::max<std::size_t>(std::min(left, allowed), 1) + 1);
        }
    }
    // Cuts the text to maxBytes/2 units, rounded down; in the 8000-byte example the 4095 units
    // become 4000.
    if (out.size() * sizeof(char16_t) > maxBytes) out.resize(maxBytes / sizeof(char16_t));
    return out;
}

}  // namespace feedreader::odbc
