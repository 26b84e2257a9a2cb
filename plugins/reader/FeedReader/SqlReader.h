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

#include "Odbc.h"
#include "ReaderHandler.h"
#include "Transport.h"

namespace feedreader {

// The longest cell text read (in UTF-16 bytes) and the largest answer.
inline constexpr std::size_t kMaxSqlCellBytes = 4u << 20;
inline constexpr std::size_t kMaxSqlAnswerBytes = 64u << 20;

using SkippedColumn = std::function<void(std::string_view)>;

// Writes the records of an executed statement by TGT_MODE. False with the
// reason in error after a failure; the answer keeps what was written.
// A set cancel flag stops the read between two records.
bool writeSqlAnswer(odbc::Statement& statement, const ReaderOptions& options, std::string& answer, std::string& error,
                    const SkippedColumn& skipped = {}, const std::atomic<bool>* cancel = nullptr);

// The transfer limits bound the login (connect time-out) and the query (whole
// transfer time-out); the worker's stop flag ends a read between records, and
// its statement canceller ends a query that runs inside the driver. The
// connection string is checked (ConnectionCheck.h) before it is opened.
class SQLHandler : public ReaderHandler {
public:
    explicit SQLHandler(ReaderLogger& log, TransferLimits limits = {}) : ReaderHandler(log), m_limits(limits) {}
    bool read(const ReaderOptions& options, std::string& answer, std::string& error) override;

private:
    TransferLimits m_limits;
};

}  // namespace feedreader
