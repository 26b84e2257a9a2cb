#pragma once
// A small layer over ODBC (unixODBC): one connection with its environment and
// statements on it, each freeing its handle on every path, and the driver's
// diagnostics (SQLSTATE, native code, message) of a failed call. Texts cross
// the layer as UTF-8 and go to the driver manager as UTF-16, so no code page
// of the driver or the locale changes them.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ReadEnding.h"

struct sqlite3;

namespace feedreader::odbc {

struct Diagnostic {
    std::string state;  // the five-character SQLSTATE
    std::int32_t nativeCode = 0;
    std::string message;
};

// Why a call failed: its return code and the records the driver left.
struct Failure {
    int returnCode = 0;
    std::vector<Diagnostic> records;
    std::string driver;  // the driver's file name, when connected
};

// The report of a failure: "Error", then for each record four lines with a
// tab (SQLSTATE, native code, source, description); without records one line
// with the return code.
void writeFailure(std::string& out, const Failure& failure);

// What the answer writes of a column: the kind follows the column's SQL type.
// Decimals are read as text, so that whole numbers keep every digit.
enum class ColumnKind { Integer, Unsigned, Real, Double, Decimal, Bit, Text, DateTime, Other };
ColumnKind columnKind(int sqlType, bool isUnsigned);

// A driver the ODBC set-up lists (odbcinst.ini): its name and the library
// file its Driver item names.
struct InstalledDriver {
    std::string name, library;
};
std::vector<InstalledDriver> installedDrivers();

// A data source the ODBC set-up lists (odbc.ini) and the name of its driver.
struct DataSource {
    std::string name, driver;
};
std::vector<DataSource> dataSources();

struct Column {
    std::string name;
    int sqlType = 0;
    ColumnKind kind = ColumnKind::Other;
};

// A parameter of a prepared statement.
struct Parameter {
    enum class Kind { Null, Number, Text, Bit } kind = Kind::Null;
    double number = 0;
    std::string text;
};

// The statements of a read that another thread may cancel: while a statement
// executes or fetches, its handle sits here, and a cancel asks the driver to
// end the call (SQLCancel may come from another thread; the PostgreSQL
// driver's needs no login of its own). A SQLite query also ends at its next
// step once it sees the cancel (SqliteGuard.h). After a cancel no statement
// enters any more, so a call that starts late cannot slip past it. The slot is
// left before the handle is freed; a cancel holds the mutex while it calls the
// driver, so it never touches a freed handle.
//
// Two cancels: the worker's stop ends the read in progress and every later
// one; the read's deadline (ReadWatchdog.h) ends the read in progress only,
// and the next read starts afresh.
class StatementCanceller : public ReadEnding {
public:
    // False, with nothing entered, once the read was cancelled.
    bool enter(void* statement);
    void leave();
    // The worker's stop. Returns once no statement is in a driver call. A
    // cancel that reaches the driver just before the call really starts is
    // lost there, so it is asked again until the call ends.
    void cancel();
    // The read in progress passed its deadline: as cancel(), for this read.
    void cancelRead();
    // A new read starts: statements enter again, unless the worker stopped.
    void startRead();
    // What else a cancel asks while a statement is in a driver call (a
    // server's own cancel, where the driver's reaches only some calls);
    // empty takes it away. It runs on the cancelling thread.
    void setServerCancel(std::function<void()> cancel);
    // A statement is in a driver call now.
    bool busy() const;

private:
    void cancelWith(Ended why, bool forGood);

    mutable std::mutex m_mutex;
    std::condition_variable m_left;
    void* m_statement = nullptr;
    std::function<void()> m_serverCancel;
    bool m_stopped = false;
};

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Connects with a full connection string (no prompt). With readOnly the
    // connection asks the driver for read-only access and, for the drivers
    // known to accept the request without keeping to it, sets their own
    // read-only switch. A SQLite connection is closed to extensions and to
    // the functions that reach files (SqliteGuard.h), or not used.
    bool open(std::string_view connectionString, bool readOnly, Failure& failure, int loginTimeoutSeconds = 15);
    // Turns the read-only switch on after a writable open (data loaded first).
    bool makeReadOnly(Failure& failure);
    // Statements in one transaction: begin() turns auto-commit off, commit()
    // commits and turns it back on; rollback() undoes the statements so far
    // and leaves auto-commit off, so the next statement starts a transaction
    // of its own. A transaction still open when the connection closes is
    // rolled back: what its statements left is gone.
    bool begin(Failure& failure);
    bool commit(Failure& failure);
    bool rollback(Failure& failure);
    bool isOpen() const { return m_dbc != nullptr; }
    // The product behind the connection, as the driver names it.
    std::string dbmsName() const;

    void* handle() const { return m_dbc; }
    const std::string& driver() const { return m_driver; }
    // The SQLite connection behind a SQLite driver's connection, closed off
    // at the open (SqliteGuard.h); null for other drivers.
    sqlite3* sqliteHandle() const { return m_sqlite; }

private:
    void* m_env = nullptr;
    void* m_dbc = nullptr;
    sqlite3* m_sqlite = nullptr;
    std::string m_driver;
    bool m_inTransaction = false;
};

class Statement {
public:
    explicit Statement(Connection& connection);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool valid() const { return m_stmt != nullptr; }
    // Executing and fetching become reachable to this canceller.
    void setCanceller(StatementCanceller* canceller) { m_canceller = canceller; }
    bool execute(std::string_view sql, Failure& failure);
    bool prepare(std::string_view sql, Failure& failure);
    // Runs the prepared statement once with these values.
    bool run(const std::vector<Parameter>& parameters, Failure& failure);

    // The result's columns, after execute; empty when it gives no result set.
    bool columns(std::vector<Column>& out, Failure& failure);
    // True with a row, false at the end of the result or after a failure
    // (failed set).
    bool fetch(Failure& failure, bool& failed);

    // One column of the current row, read once and in column order. A null
    // value gives nullopt; so does a failure, with failed set.
    std::optional<std::int64_t> getInteger(int column, Failure& failure, bool& failed);
    std::optional<std::uint64_t> getUnsigned(int column, Failure& failure, bool& failed);
    std::optional<double> getDouble(int column, Failure& failure, bool& failed);
    std::optional<float> getReal(int column, Failure& failure, bool& failed);
    // A text, read in pieces up to maxBytes of UTF-16; what lies beyond is left out.
    std::optional<std::u16string> getText(int column, std::size_t maxBytes, Failure& failure, bool& failed);

private:
    Connection& m_connection;
    void* m_stmt = nullptr;
    StatementCanceller* m_canceller = nullptr;
};

}  // namespace feedreader::odbc
