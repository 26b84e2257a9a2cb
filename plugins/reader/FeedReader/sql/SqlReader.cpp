#include "sql/SqlReader.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "common/AnswerTarget.h"
#include "common/ReaderLog.h"
#include "common/ReaderText.h"
#include "common/TableKeys.h"
#include "connection/ConnectionCheck.h"
#include "fontis_shared/PoolText.h"
#include "odbc/SqliteGuard.h"
#include "sql/PostgresCallCheck.h"
#include "sql/PostgresQueryCheck.h"
#include "sql/PostgresSession.h"
#include "sql/UnnamedColumns.h"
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
                 const SkippedColumn& skipped, ReadEnd end, std::string* notice)
        : m_s(s),
          m_o(o),
          m_answer(answer),
          m_error(error),
          m_skipped(skipped),
          m_end(end),
          m_notice(notice),
          m_tableKeys(skipped) {}

    bool run() {
        odbc::Failure failure;
        if (!readColumns(failure)) return failed(failure);
        const long long first = m_o.FROM_ROW;
        const long long end = first + std::max<long long>(m_o.NUM_ROWS, 0);
        long long i = 0, n = 0;
        bool fetchFailed = false;
        for (; i < end; ++i) {
            if (m_end.reached()) return ended();
            if (!m_s.fetch(failure, fetchFailed)) {
                if (fetchFailed) return failed(failure);
                break;
            }
            if (i < first) continue;
            if (!readRecord() || !writeRecord(n)) return false;
            ++n;
            if (!withinCap()) return false;
        }
        writeTail(n);
        if (m_notice) addNotice(*m_notice, m_tableKeys.notice("record"));
        if (m_o.TGT_MODE == 4 && n > 0 && i == end) return delimitLastRecord(failure);
        return true;
    }

private:
    // The result's columns: the KEY column among them, and which of them a
    // field name can hold. The shapes that write columns by name say which
    // they leave out.
    bool readColumns(odbc::Failure& failure) {
        if (!m_s.columns(m_columns, failure)) return false;
        std::vector<std::string> unnamed, named;
        for (std::size_t c = 0; c < m_columns.size(); ++c) {
            if (m_columns[c].name == m_o.KEY && !m_key) m_key = c;
            const bool usable = fontis::isPoolFieldName(m_columns[c].name);
            m_named.push_back(usable);
            (usable ? named : unnamed).push_back(m_columns[c].name);
            if (!usable && m_o.TGT_MODE != 4 && m_skipped) m_skipped(m_columns[c].name);
        }
        if (m_notice && m_o.TGT_MODE >= 0 && m_o.TGT_MODE <= 2)
            *m_notice = unnamedColumnsNotice(unnamed, named, isExcelConnection(m_o.CONNSTR));
        return true;
    }

    // Writes the record read in the shape of the answer; `n` records were
    // written before it.
    bool writeRecord(long long n) {
        switch (m_o.TGT_MODE) {
            case 0:
                if (!needKey()) return false;
                if (m_tableKeys.appendRowPath(m_answer, m_o.TABLE, keyText())) m_answer += "={{" + items() + "};};";
                break;
            case 1:
                m_answer += m_o.TABLE + "[" + std::to_string(n) + "]={{" + items() + "};};";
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
                m_fieldValues.emplace_back();
                fontis::appendQuotedValue(m_fieldValues.back(), m_cells[*m_key].fieldValue());
                m_fieldBytes += m_fieldValues.back().size() + 1;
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
        return true;
    }

    bool withinCap() {
        if (m_answer.size() + m_fieldBytes <= kMaxSqlAnswerBytes) return true;
        m_error += "The answer is larger than " + std::to_string(kMaxSqlAnswerBytes >> 20) + " MiB.\n";
        return false;
    }

    // The record count, and a field array's values (held until the count is known).
    void writeTail(long long n) {
        const std::string count = recordCountName(m_o) + "=" + std::to_string(n) + ";";
        if (m_o.TGT_MODE == 1) m_answer += count;
        if (m_o.TGT_MODE == 3 && n > 0) {
            m_answer += m_o.TABLE + "[0-" + std::to_string(n - 1) + "]=";
            for (std::size_t v = 0; v < m_fieldValues.size(); ++v) {
                if (v > 0) m_answer += ',';
                m_answer += m_fieldValues[v];
            }
            m_answer += ";" + count;
        }
    }

    // Shared memory: the rows delimiter also follows the last record used
    // when the result holds more.
    bool delimitLastRecord(odbc::Failure& failure) {
        bool fetchFailed = false;
        if (m_s.fetch(failure, fetchFailed))
            m_answer += m_o.ROWS_DELIMITER;
        else if (fetchFailed)
            return failed(failure);
        return true;
    }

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

    // A key names a structure only when it is a field name.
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
    std::string* m_notice;
    std::vector<Column> m_columns;
    std::vector<bool> m_named;
    std::optional<std::size_t> m_key;
    std::vector<Cell> m_cells;
    std::vector<std::string> m_fieldValues;  // mode 3, written at the end
    std::size_t m_fieldBytes = 0;            // and counted against the cap meanwhile
    TableKeys m_tableKeys;                   // the table shape's rows by their keys
};

}  // namespace

bool writeSqlAnswer(odbc::Statement& statement, const ReaderOptions& options, std::string& answer, std::string& error,
                    const SkippedColumn& skipped, const std::atomic<bool>* cancel, odbc::StatementCanceller* statements,
                    std::string* notice) {
    return AnswerWriter(statement, options, answer, error, skipped, {cancel, statements}, notice).run();
}

namespace {

// One SQL read from the opening of its connection to its answer: the
// connection, what keeps the query to reading while it runs, and how a
// failure is told. SQLite's rules are let go of first (after the caller's
// statement), then the cancel session, then the connection.
class SqlRead {
public:
    SqlRead(const ReaderOptions& o, const TransferLimits& limits, std::string& error)
        : m_o(o),
          m_limits(limits),
          m_end(limits.end()),
          m_error(error),
          m_shownConnection(redactSecrets(o.CONNSTR)),
          m_loginSeconds(static_cast<int>(std::min(limits.connectTimeoutMs, limits.totalTimeoutMs) / 1000)) {}

    odbc::Connection& connection() { return m_connection; }

    // Opens the workbook, or the connection string once it is checked.
    bool open() {
        if (isExcelConnection(m_o.CONNSTR)) return openWorkbook();
        return openChecked();
    }

    // Keeps the query to reading: on PostgreSQL through the cancel session,
    // the role check and the check of the query and its calls; on SQLite
    // through its rules.
    bool closeOff() {
        m_dbms = m_connection.dbmsName();
        if (m_dbms == "PostgreSQL") startSessionCancel();
        if (m_dbms == "PostgreSQL" && !(beginUncommitted() && roleCheck() && callCheck())) return false;
        return keepSqliteRules();
    }

    // Executes the query, which must give records.
    bool execute(odbc::Statement& statement) {
        std::vector<Column> columns;
        const std::string sql = m_dbms == "PostgreSQL" ? measuredQuery(queryBody(m_o.QUERY)) : m_o.QUERY;
        if (!statement.execute(sql, m_failure) || !statement.columns(columns, m_failure)) {
            std::string records;
            odbc::writeFailure(records, m_failure);
            return notOpened(endReason(records), &m_failure);
        }
        if (columns.empty()) return notOpened("The query gives no records.", nullptr);
        return true;
    }

    // Writes the records of the executed query as the answer; `skipped` logs
    // a name that is no field name, and the columns it leaves out are told
    // in `notice`.
    bool writeAnswer(odbc::Statement& statement, std::string& answer, const SkippedColumn& skipped,
                     std::string& notice) {
        if (writeSqlAnswer(statement, m_o, answer, m_error, skipped, m_limits.cancel, m_limits.statements, &notice))
            return true;
        if (const std::string reason = endReason(m_error); !reason.empty()) m_error += reason + "\n";
        return false;
    }

private:
    bool openWorkbook() { return openExcel(m_o, m_connection, m_error, m_limits.end()); }

    bool openChecked() {
        const CheckedConnection checked = checkConnection(m_o.CONNSTR, odbc::installedDrivers(), odbc::dataSources());
        if (!checked.refusal.empty()) {
            m_error +=
                "Failed to open the connection string " + m_shownConnection + "\nError\n" + checked.refusal + "\n";
            return false;
        }
        m_opened = checked.opened;
        if (m_connection.open(m_opened, true, m_failure, m_loginSeconds)) return true;
        m_error += "Failed to open the connection string " + m_shownConnection + "\n";
        odbc::writeFailure(m_error, m_failure);
        return false;
    }

    // The driver's cancel reaches the statement it executes but not a fetch
    // from its cursor: the server cancels the session's statement as well,
    // asked from a second session, until the read has ended.
    void startSessionCancel() { m_sessionCancel.emplace(m_connection, m_opened, m_loginSeconds, *m_limits.statements); }

    // The read-only session lets some functions write all the same (a
    // large object made by lo_create or lo_from_bytea), so the query
    // runs in a transaction that is never committed, which the check of its
    // calls begins writable and leaves read-only.
    bool beginUncommitted() {
        if (m_connection.begin(m_failure) && beginCheckedTransaction(m_connection, m_limits.statements, m_failure))
            return true;
        return notOpened({}, &m_failure);
    }

    // The session's role may only read.
    bool roleCheck() {
        std::string role;
        if (roleOnlyReads(m_connection, m_limits.statements, role, m_failure)) return true;
        if (role.empty()) return notOpened(m_end.timedOut() ? m_end.reason("query") : "", &m_failure);
        m_error += "Failed to open the connection string " + m_shownConnection + "\nError\n" + role + "\n";
        return false;
    }

    // The server reads the query as one query that calls only what a
    // reader may.
    bool callCheck() {
        std::string refused;
        odbc::Failure records;
        if (queryCallsOnlyReading(m_connection, queryBody(m_o.QUERY), m_limits.statements, refused, records))
            return true;
        return notOpened(m_end.timedOut() ? m_end.reason("query") : refused,
                         records.records.empty() ? nullptr : &records);
    }

    // A SQLite query runs under the rules of reading, kept at the connection,
    // from before it is read until after its statement is freed. SQLite reads
    // the query itself under these rules, and its driver runs one statement
    // only.
    bool keepSqliteRules() {
        if (m_connection.sqliteHandle())
            m_rules.emplace(m_connection.sqliteHandle(), m_limits.cancel, m_limits.statements);
        if ((m_dbms == "SQLite" && !m_rules) || (m_rules && m_rules->incomplete()))
            return notOpened("The SQLite connection is not one the reader could close off.", nullptr);
        return true;
    }

    // Why the query did not open: a stop says so alone; else the query, the
    // reason when there is one and the driver's records when there are.
    bool notOpened(const std::string& reason, const odbc::Failure* records) {
        if (records && m_end.stopped()) {
            m_error += m_end.reason() + "\n";
            return false;
        }
        m_error += "Failed to open recordset with query " + m_o.QUERY + "\n";
        if (!reason.empty()) m_error += reason + "\n";
        if (records) odbc::writeFailure(m_error, *records);
        return false;
    }

    // Why a query that failed ended: SQLite's rules, the read's deadline or
    // the bound of its fetch.
    std::string endReason(const std::string& records) const {
        if (m_rules && !m_rules->reason().empty()) return m_rules->reason();
        if (m_end.timedOut()) return m_end.reason("query");
        return fetchBoundPassed(records);
    }

    const ReaderOptions& m_o;
    const TransferLimits& m_limits;
    const ReadEnd m_end;
    std::string& m_error;
    const std::string m_shownConnection;
    const int m_loginSeconds;
    odbc::Failure m_failure;
    std::string m_opened;  // the connection string as opened, for the server's own cancel
    std::string m_dbms;
    odbc::Connection m_connection;
    std::optional<PostgresSessionCancel> m_sessionCancel;
    std::optional<odbc::SqliteQueryRules> m_rules;
};

}  // namespace

bool SQLHandler::read(const ReaderOptions& o, std::string& answer, std::string& error) {
    TransferLimits limits = m_limits;
    const OwnDeadline deadline(limits);
    m_log.log(kDebug, "SQL: " + redactSecrets(o.CONNSTR) + "\n");
    if (!answerTargetUsable(o, error) || !fromRowUsable(o, error)) return false;
    SqlRead sql(o, limits, error);
    if (!sql.open() || !sql.closeOff()) return false;
    odbc::Statement statement(sql.connection());
    statement.setCanceller(limits.statements);
    return sql.execute(statement) && sql.writeAnswer(statement, answer, skippedNameLog("SQL"), m_notice);
}

}  // namespace feedreader
