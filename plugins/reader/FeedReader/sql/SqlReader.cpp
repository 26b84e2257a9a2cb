#include "sql/SqlReader.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "common/AnswerTarget.h"
#include "common/ReaderLog.h"
#include "common/ReaderText.h"
#include "connection/ConnectionCheck.h"
#include "fontis_shared/PoolText.h"
#include "odbc/SqliteGuard.h"
#include "sql/PostgresQueryCheck.h"
#include "sql/PostgresSession.h"
#include "watchdog/ReadWatchdog.h"
#include "workbook/ExcelSource.h"

namespace feedreader {

namespace {

using odbc::Column;
using odbc::ColumnKind;

// One value of the current record: the text the answer shows and the key
// text it gives when it is the KEY column. Dates, times and types without a
// plain text show nothing; as the key they give the driver's character form,
// which is then also their value in a field array.
struct Cell {
    std::string text, key;
    bool shown = true;  // false for a cell that shows nothing whatever it holds

    // What a field array writes of the KEY column.
    const std::string& fieldValue() const { return shown ? text : key; }
};

// Reads one column of the current record.
bool readCell(odbc::Statement& s, const Column& column, int number, bool isKey, std::int32_t encoding, Cell& cell,
              odbc::Failure& failure) {
    cell = Cell{};
    bool failed = false;
    switch (column.kind) {
        case ColumnKind::Integer:
            if (auto v = s.getInteger(number, failure, failed)) cell.text = std::to_string(*v);
            break;
        case ColumnKind::Unsigned:
            if (auto v = s.getUnsigned(number, failure, failed)) cell.text = std::to_string(*v);
            break;
        case ColumnKind::Real:
            if (auto v = s.getReal(number, failure, failed)) cell.text = numberText(*v);
            break;
        case ColumnKind::Double:
            if (auto v = s.getDouble(number, failure, failed)) cell.text = numberText(*v);
            break;
        case ColumnKind::Decimal:
            if (auto v = s.getText(number, 1024, failure, failed)) cell.text = decimalText(toReaderText(*v));
            break;
        case ColumnKind::Bit:
            if (auto v = s.getInteger(number, failure, failed)) cell.text = *v != 0 ? "1" : "0";
            break;
        case ColumnKind::Text:
            if (auto v = s.getText(number, kMaxSqlCellBytes, failure, failed)) {
                cell.text = toReaderText(*v);
                if (isKey) cell.key = toReaderText(*v, encoding);
            }
            return !failed;
        case ColumnKind::DateTime:
        case ColumnKind::Other:
            cell.shown = false;
            if (isKey)
                if (auto v = s.getText(number, kMaxSqlCellBytes, failure, failed))
                    cell.key = toReaderText(*v, encoding);
            return !failed;
    }
    cell.key = cell.text;
    return !failed;
}

class AnswerWriter {
public:
    AnswerWriter(odbc::Statement& s, const ReaderOptions& o, std::string& answer, std::string& error,
                 const SkippedColumn& skipped, ReadEnd end)
        : m_s(s), m_o(o), m_answer(answer), m_error(error), m_skipped(skipped), m_end(end) {}

    bool run() {
        odbc::Failure failure;
        if (!m_s.columns(m_columns, failure)) return failed(failure);
        for (std::size_t c = 0; c < m_columns.size(); ++c) {
            if (m_columns[c].name == m_o.KEY && !m_key) m_key = c;
            const bool usable = fontis::isPoolFieldName(m_columns[c].name);
            m_named.push_back(usable);
            if (!usable && m_o.TGT_MODE != 4 && m_skipped) m_skipped(m_columns[c].name);
        }
        const long long first = m_o.FROM_ROW;
        const long long end = first + std::max<long long>(m_o.NUM_ROWS, 0);
        long long i = 0, n = 0;
        std::vector<std::string> fieldValues;  // mode 3, written at the end
        std::size_t fieldBytes = 0;            // and counted against the cap meanwhile
        bool fetchFailed = false;
        for (; i < end; ++i) {
            if (m_end.reached()) return ended();
            if (!m_s.fetch(failure, fetchFailed)) {
                if (fetchFailed) return failed(failure);
                break;
            }
            if (i < first) continue;
            if (!readRecord()) return false;
            switch (m_o.TGT_MODE) {
                case 0:
                    if (!needKey()) return false;
                    if (keyUsable()) m_answer += m_o.TABLE + "[" + keyText() + "]={{" + items() + "};};";
                    break;
                case 1:
                    m_answer += m_o.TABLE + "[" + std::to_string(i - first) + "]={{" + items() + "};};";
                    break;
                case 2:
                    if (!m_o.TABLE.empty())
                        m_answer += m_o.TABLE + "={" + items() + "};";
                    else if (!needKey())
                        return false;
                    else if (keyUsable())
                        m_answer += keyText() + "={" + items() + "};";
                    break;
                case 3:
                    if (!needKey()) return false;
                    fieldValues.emplace_back();
                    fontis::appendQuotedValue(fieldValues.back(), m_cells[*m_key].fieldValue());
                    fieldBytes += fieldValues.back().size() + 1;
                    break;
                case 4:
                    if (n > 0) m_answer += m_o.ROWS_DELIMITER;
                    for (std::size_t c = 0; c < m_cells.size(); ++c) {
                        if (c > 0) m_answer += m_o.FIELDS_DELIMITER;
                        m_answer += m_cells[c].text;
                    }
                    break;
                default:
                    break;
            }
            ++n;
            if (m_answer.size() + fieldBytes > kMaxSqlAnswerBytes) {
                m_error += "The answer is larger than " + std::to_string(kMaxSqlAnswerBytes >> 20) + " MiB.\n";
                return false;
            }
        }
        const std::string count = recordCountName(m_o) + "=" + std::to_string(n) + ";";
        if (m_o.TGT_MODE == 1) m_answer += count;
        if (m_o.TGT_MODE == 3 && n > 0) {
            m_answer += m_o.TABLE + "[0-" + std::to_string(n - 1) + "]=";
            for (std::size_t v = 0; v < fieldValues.size(); ++v) {
                if (v > 0) m_answer += ',';
                m_answer += fieldValues[v];
            }
            m_answer += ";" + count;
        }
        // Shared memory: the rows delimiter also follows the last record
        // used when the result holds more.
        if (m_o.TGT_MODE == 4 && n > 0 && i == end) {
            if (m_s.fetch(failure, fetchFailed))
                m_answer += m_o.ROWS_DELIMITER;
            else if (fetchFailed)
                return failed(failure);
        }
        return true;
    }

private:
    bool failed(const odbc::Failure& failure) {
        if (m_end.reached()) return ended();
        odbc::writeFailure(m_error, failure);
        return false;
    }

    // The worker's stop says so here; the reason of a deadline is the caller's.
    bool ended() {
        if (m_end.stopped()) m_error += m_end.reason() + "\n";
        return false;
    }

    bool readRecord() {
        m_cells.assign(m_columns.size(), Cell{});
        for (std::size_t c = 0; c < m_columns.size(); ++c) {
            // Field arrays take the key column only.
            if (m_o.TGT_MODE == 3 && m_key != c) continue;
            odbc::Failure failure;
            if (!readCell(m_s, m_columns[c], static_cast<int>(c + 1), m_key == c, m_o.ENCODING, m_cells[c], failure)) {
                if (m_o.TGT_MODE == 1) {
                    m_error += "ERROR: Cannot retrieve field #" + std::to_string(c) + "\n";
                    return false;
                }
                return failed(failure);
            }
        }
        return true;
    }

    bool needKey() {
        if (m_key) return true;
        std::vector<std::string> names;
        for (const Column& column : m_columns) names.push_back(column.name);
        m_error += keyNotFoundText(m_o.KEY, names, names.size(), kAnswerColumns);
        return false;
    }

    const std::string& keyText() const { return m_cells[*m_key].key; }

    // A key becomes a field name or a table key only when it is one.
    bool keyUsable() const {
        if (fontis::isPoolFieldName(keyText())) return true;
        if (m_skipped) m_skipped(keyText());
        return false;
    }

    std::string items() const {
        std::string out;
        for (std::size_t c = 0; c < m_columns.size(); ++c) {
            if (!m_named[c]) continue;
            out += m_columns[c].name;
            out += '=';
            fontis::appendQuotedValue(out, m_cells[c].text);
            out += ';';
        }
        return out;
    }

    odbc::Statement& m_s;
    const ReaderOptions& m_o;
    std::string& m_answer;
    std::string& m_error;
    const SkippedColumn& m_skipped;
    ReadEnd m_end;
    std::vector<Column> m_columns;
    std::vector<bool> m_named;
    std::optional<std::size_t> m_key;
    std::vector<Cell> m_cells;
};

}  // namespace

bool writeSqlAnswer(odbc::Statement& statement, const ReaderOptions& options, std::string& answer, std::string& error,
                    const SkippedColumn& skipped, const std::atomic<bool>* cancel,
                    odbc::StatementCanceller* statements) {
    return AnswerWriter(statement, options, answer, error, skipped, {cancel, statements}).run();
}

bool SQLHandler::read(const ReaderOptions& o, std::string& answer, std::string& error) {
    TransferLimits limits = m_limits;
    const OwnDeadline deadline(limits);
    const std::string shownConnection = redactSecrets(o.CONNSTR);
    const int loginSeconds = static_cast<int>(std::min(limits.connectTimeoutMs, limits.totalTimeoutMs) / 1000);
    m_log.log(kDebug, "SQL: " + shownConnection + "\n");
    if (!answerTargetUsable(o, error)) return false;
    if (o.FROM_ROW < 0) {
        error += "Invalid FROM_ROW " + std::to_string(o.FROM_ROW) + ".\n";
        return false;
    }
    odbc::Connection connection;
    odbc::Failure failure;
    std::string opened;  // the connection string as opened, for the server's own cancel
    if (isExcelConnection(o.CONNSTR)) {
        if (!openExcel(o, connection, error, limits.end())) {
            m_log.log(kError, "SQL: the workbook could not be opened.\n");
            return false;
        }
    } else {
        const CheckedConnection checked = checkConnection(o.CONNSTR, odbc::installedDrivers(), odbc::dataSources());
        if (!checked.refusal.empty()) {
            error += "Failed to open the connection string " + shownConnection + "\nError\n" + checked.refusal + "\n";
            m_log.log(kError, "SQL: " + checked.refusal + "\n");
            return false;
        }
        opened = checked.opened;
        if (!connection.open(opened, true, failure, loginSeconds)) {
            error += "Failed to open the connection string " + shownConnection + "\n";
            odbc::writeFailure(error, failure);
            m_log.log(kError, "SQL: failed to open the connection string " + shownConnection + "\n");
            return false;
        }
    }
    const std::string dbms = connection.dbmsName();
    const ReadEnd end = limits.end();
    // Why the query did not open: a stop says so alone; else the query, the
    // reason when there is one and the driver's records when there are.
    const auto notOpened = [&](const std::string& reason, const odbc::Failure* records) {
        if (records && end.stopped()) {
            error += end.reason() + "\n";
            return false;
        }
        error += "Failed to open recordset with query " + o.QUERY + "\n";
        if (!reason.empty()) error += reason + "\n";
        if (records) odbc::writeFailure(error, *records);
        return false;
    };
    // The driver's cancel reaches the statement it executes but not a fetch
    // from its cursor: the server cancels the session's statement as well,
    // asked from a second session, until the read has ended.
    std::optional<PostgresSessionCancel> sessionCancel;
    if (dbms == "PostgreSQL") sessionCancel.emplace(connection, opened, loginSeconds, *limits.statements);
    if (dbms == "PostgreSQL") {
        // The read-only session lets some functions write all the same (a
        // large object made by lo_create or lo_from_bytea), so the query
        // runs in a transaction that is never committed.
        if (!connection.begin(failure)) return notOpened({}, &failure);
        std::string role;
        if (!roleOnlyReads(connection, limits.statements, role, failure)) {
            if (role.empty()) return notOpened(end.timedOut() ? end.reason("query") : "", &failure);
            error += "Failed to open the connection string " + shownConnection + "\nError\n" + role + "\n";
            return false;
        }
        odbc::Failure refused;
        if (!serverReadsOneQuery(connection, queryBody(o.QUERY), limits.statements, refused))
            return notOpened(end.timedOut() ? end.reason("query") : oneQueryRefusal(refused), &refused);
    }
    // A SQLite query runs under the rules of reading, kept at the connection,
    // from before it is read until after its statement is freed. SQLite reads
    // the query itself under these rules, and its driver runs one statement
    // only.
    std::optional<odbc::SqliteQueryRules> rules;
    if (connection.sqliteHandle()) rules.emplace(connection.sqliteHandle(), limits.cancel, limits.statements);
    if ((dbms == "SQLite" && !rules) || (rules && rules->incomplete()))
        return notOpened("The SQLite connection is not one the reader could close off.", nullptr);
    odbc::Statement statement(connection);
    statement.setCanceller(limits.statements);
    const auto endReason = [&](const std::string& records) -> std::string {
        if (rules && !rules->reason().empty()) return rules->reason();
        if (end.timedOut()) return end.reason("query");
        return fetchBoundPassed(records);
    };
    std::vector<Column> columns;
    const std::string sql = dbms == "PostgreSQL" ? measuredQuery(queryBody(o.QUERY)) : o.QUERY;
    if (!statement.execute(sql, failure) || !statement.columns(columns, failure)) {
        std::string records;
        odbc::writeFailure(records, failure);
        return notOpened(endReason(records), &failure);
    }
    if (columns.empty()) return notOpened("The query gives no records.", nullptr);
    const auto skipped = [this](std::string_view name) {
        m_log.log(kWarning, "SQL: a name that is no field name was skipped: " + std::string(name.substr(0, 80)) + "\n");
    };
    if (writeSqlAnswer(statement, o, answer, error, skipped, limits.cancel, limits.statements)) return true;
    if (const std::string reason = endReason(error); !reason.empty()) error += reason + "\n";
    return false;
}

}  // namespace feedreader
