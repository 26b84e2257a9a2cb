#pragma once
// The SQL source: runs QUERY on the database that CONNSTR names (through
// ODBC, read-only) and writes the result's records as answer text. An Excel
// request arrives as an SQL request whose connection string names the ACE
// provider; its sheets are loaded into an in-memory database first, so both
// take the same path from the query on.

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "common/ReaderHandler.h"
#include "odbc/Odbc.h"
#include "transport/Transport.h"

namespace feedreader {

// The longest cell text read (in UTF-16 bytes) and the largest answer.
inline constexpr std::size_t kMaxSqlCellBytes = 4u << 20;
inline constexpr std::size_t kMaxSqlAnswerBytes = 64u << 20;

using SkippedColumn = std::function<void(std::string_view)>;

// Writes the records of an executed statement by TGT_MODE. False with the
// reason in error after a failure; the answer keeps what was written. The
// columns that the table, array and structure shapes leave out, their names
// being no field names, are told in `notice`.
// A set cancel flag (the worker's stop: "The read was stopped.") and a
// cancelled statement canceller (its stop, or the read's deadline, whose
// reason the caller tells) end the read between two records.
bool writeSqlAnswer(odbc::Statement& statement, const ReaderOptions& options, std::string& answer, std::string& error,
                    const SkippedColumn& skipped = {}, const std::atomic<bool>* cancel = nullptr,
                    odbc::StatementCanceller* statements = nullptr, std::string* notice = nullptr);

// The worker's watchdog bounds the whole read, from connecting to the last
// row, by the transfer bound (ReadWatchdog.h): at its deadline the statement
// canceller ends a query inside its driver, and every later step, and the
// read fails with the bound's reason. The worker's stop flag ends a read
// between records and, through the same canceller, inside the driver. The
// connection string is checked (ConnectionCheck.h) before it is opened, and
// the login is bounded by the connect time-out.
class SQLHandler : public ReaderHandler {
public:
    explicit SQLHandler(ReaderLogger& log, TransferLimits limits = {}) : ReaderHandler(log), m_limits(limits) {}
    bool read(const ReaderOptions& options, std::string& answer, std::string& error) override;

private:
    TransferLimits m_limits;
};

}  // namespace feedreader
