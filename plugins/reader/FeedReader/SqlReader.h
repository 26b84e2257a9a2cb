#pragma once
// The SQL source: runs QUERY on the database that CONNSTR names (through
// ODBC, read-only) and writes the result's records as answer text. An Excel
// request arrives as an SQL request whose connection string names the ACE
// provider; its sheets are loaded into an in-memory database first, so both
// take the same path from the query on.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "Odbc.h"
#include "ReaderHandler.h"

namespace feedreader {

// The longest cell text read (in UTF-16 bytes) and the largest answer.
inline constexpr std::size_t kMaxSqlCellBytes = 4u << 20;
inline constexpr std::size_t kMaxSqlAnswerBytes = 64u << 20;

using SkippedColumn = std::function<void(std::string_view)>;

// Writes the records of an executed statement by TGT_MODE. False with the
// reason in error after a failure; the answer keeps what was written.
bool writeSqlAnswer(odbc::Statement& statement, const ReaderOptions& options, std::string& answer, std::string& error,
                    const SkippedColumn& skipped = {});

class SQLHandler : public ReaderHandler {
public:
    explicit SQLHandler(ReaderLogger& log) : ReaderHandler(log) {}
    bool read(const ReaderOptions& options, std::string& answer, std::string& error) override;
};

}  // namespace feedreader
