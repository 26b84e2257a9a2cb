/*
 * Serves spreadsheet connections by copying the workbook into an in-memory SQLite database over
 * ODBC. connectionValue reads items of the connection string and isExcelConnection checks its
 * Provider item. openExcel finds the workbook and, for each "[Sheet$]" the query names, reads that
 * sheet with readXlsxSheet. loadSheet then copies it into a table of the same "Sheet$" name,
 * taking column names from the first row, data from the later rows, and each column's SQL type
 * from the kinds of its cells. The stop flag is handed to the sheet reader and checked between
 * rows, and the database is made read-only only after every named sheet is in.
 */
#include "ExcelSource.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>

#include "ReaderText.h"
#include "XlsxWorkbook.h"

namespace feedreader {

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

// Returns the value of the first item whose name matches key under equalNoCase, or an empty string
// when none does. Each pass finds the next '=' and takes as the name the text after the last ';'
// before it. For example, in Provider=X; Data Source={C:\a;b.xlsx} the key Data Source gives
// C:\a;b.xlsx, because the ';' inside the braces does not end the item.
std::string connectionValue(std::string_view text, std::string_view key) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t eq = text.find('=', i);
        if (eq == std::string_view::npos) break;
        std::string_view name = text.substr(i, eq - i);
        // Text without '=' before the key belongs to no item.
        if (const std::size_t cut = name.rfind(';'); cut != std::string_view::npos) name.remove_prefix(cut + 1);
        name = trimmed(name);
        std::size_t v = eq + 1;
        while (v < text.size() && text[v] == ' ') ++v;
        std::string value;
        std::size_t next;
        if (v < text.size() && (text[v] == '"' || text[v] == '{')) {
            // A quoted value; a doubled closing character stands for itself.
            const char close = text[v] == '"' ? '"' : '}';
            std::size_t k = v + 1;
            for (; k < text.size(); ++k) {
                if (text[k] != close) {
                    value += text[k];
                } else if (k + 1 < text.size() && text[k + 1] == close) {
                    value += close;
                    ++k;
                } else {
                    break;
                }
            }
            // The next item starts after the first ';' that follows the closer, so text between
            // the closer and that ';' is not part of the value; with no closer, k is at the end
            // and next is npos.
            next = text.find(';', k);
        } else {
            next = text.find(';', v);
            value = std::string(trimmed(text.substr(v, next == std::string_view::npos ? next : next - v)));
        }
        if (equalNoCase(name, key)) return value;
        if (next == std::string_view::npos) break;
        // Resuming after the ';' means a '=' inside an unquoted value never starts a new name: in
        // A=b=c;D=e, A gets b=c.
        i = next + 1;
    }
    return {};
}

// True when the Provider item begins with the prefix in ace, compared by equalNoCase; a provider
// text that goes on past the prefix still matches.
bool isExcelConnection(std::string_view connectionString) {
    const std::string provider = connectionValue(connectionString, "Provider");
    constexpr std::string_view ace = "Microsoft.ACE.OLEDB";
    return provider.size() >= ace.size() && equalNoCase(std::string_view(provider).substr(0, ace.size()), ace);
}

namespace {

using Kind = XlsxCell::Kind;

// The sheets a query names: every bracketed name that ends in '$'.
std::vector<std::string> sheetsOf(std::string_view query) {
    std::vector<std::string> sheets;
    // For SELECT * FROM [Sales$] JOIN [Sales$] the result is just Sales: each name is kept once,
    // in order of first appearance, and [$] or brackets without a '$' before ']' are passed over;
    // the scan resumes after each ']'.
    for (std::size_t open = query.find('['); open != std::string_view::npos; open = query.find('[', open + 1)) {
        const std::size_t close = query.find(']', open + 1);
        if (close == std::string_view::npos) break;
        const std::string_view inner = query.substr(open + 1, close - open - 1);
        if (inner.size() > 1 && inner.back() == '$') {
            std::string sheet(inner.substr(0, inner.size() - 1));
            if (std::find(sheets.begin(), sheets.end(), sheet) == sheets.end()) sheets.push_back(std::move(sheet));
        }
        open = close;
    }
    return sheets;
}

// An identifier in double quotes, so no name can end it.
std::string quotedName(std::string_view name) {
    // For example a"b becomes "a""b".
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + '"';
}

// A serial day number of the 1900 date system as "YYYY-MM-DD" and, with a
// time of day, " hh:mm:ss".
std::string serialDateText(double serial) {
    using namespace std::chrono;
    // Values that are not finite or lie outside 0 to 2958466 fall back to the plain number text.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466) return numberText(serial);
    double whole = std::floor(serial);
    // The fraction of a day is rounded to whole seconds; a fraction that rounds to 86400 carries
    // into the next day, so 1.999999999 prints as 1900-01-02 with no time.
    long long seconds = std::llround((serial - whole) * 86400.0);
    if (seconds >= 86400) {
        whole += 1;
        seconds -= 86400;
    }
    // Day 60 is 29 February 1900, a day the calendar never had.
    const sys_days base = sys_days{1899y / December / 31} - days{whole > 60 ? 1 : 0};
    const year_month_day date{base + days{static_cast<long long>(whole)}};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    std::string out = text;
    // A fraction that rounds to zero seconds prints only the date; 0.5 gives 1899-12-31 12:00:00.
    if (seconds > 0) {
        std::snprintf(text, sizeof text, " %02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
        out += text;
    }
    return out;
}

std::string cellText(const XlsxCell& cell) {
    switch (cell.kind) {
        case Kind::Number:
            return numberText(cell.number);
        case Kind::Boolean:
            return cell.number != 0 ? "TRUE" : "FALSE";
        case Kind::Date:
            return serialDateText(cell.number);
        case Kind::Text:
            return cell.text;
        case Kind::Empty:
        case Kind::Error:
            break;
    }
    return {};
}

std::string lowerAscii(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Column names from the header row: an empty or repeated name (the database
// compares names case-blind) becomes "F" and the column's number.
std::vector<std::string> columnNames(const XlsxSheet& sheet, std::size_t width) {
    std::vector<std::string> names;
    std::set<std::string> taken;
    for (std::size_t c = 0; c < width; ++c) {
        std::string name = sheet.rows.empty() ? std::string() : cellText(sheet.rows[0][c]);
        // Headers Name, name and an empty cell give Name, F2 and F3: the second is already taken
        // case-blind and the third is empty. Without a header row every column gets its F name.
        if (name.empty() || taken.count(lowerAscii(name))) name = "F" + std::to_string(c + 1);
        taken.insert(lowerAscii(name));
        names.push_back(std::move(name));
    }
    return names;
}

// A column whose values are all of one kind takes its type; any other column
// holds text. Dates and times become a timestamp column, which the answer
// shows empty.
Kind columnKind(const XlsxSheet& sheet, std::size_t column) {
    // Row 0 is the header and is skipped, and Empty and Error cells do not count. A column with no
    // other cells stays Empty, which typeName writes as VARCHAR; Number cells followed by a Text
    // cell give Text at the first mismatch.
    Kind kind = Kind::Empty;
    for (std::size_t r = 1; r < sheet.rows.size(); ++r) {
        const Kind k = sheet.rows[r][column].kind;
        if (k == Kind::Empty || k == Kind::Error) continue;
        if (kind == Kind::Empty)
            kind = k;
        else if (kind != k)
            return Kind::Text;
    }
    return kind;
}

const char* typeName(Kind kind) {
    switch (kind) {
        case Kind::Number:
            return "DOUBLE";
        case Kind::Boolean:
            return "BIT";
        case Kind::Date:
            return "TIMESTAMP";
        default:
            return "VARCHAR";
    }
}

odbc::Parameter parameterOf(const XlsxCell& cell, Kind columnKind) {
    odbc::Parameter p;
    // Empty and Error cells leave the parameter default-constructed. A Number or Boolean column
    // holds no other kind, so number is the cell's own value there; Text and Date columns bind the
    // cell's text, so a date goes in as its YYYY-MM-DD text.
    if (cell.kind == Kind::Empty || cell.kind == Kind::Error) return p;
    if (columnKind == Kind::Number) {
        p.kind = odbc::Parameter::Kind::Number;
        p.number = cell.number;
    } else if (columnKind == Kind::Boolean) {
        p.kind = odbc::Parameter::Kind::Bit;
        p.number = cell.number;
    } else {
        p.kind = odbc::Parameter::Kind::Text;
        p.text = cellText(cell);
    }
    return p;
}

// A null flag means the read cannot be stopped.
bool stopped(const std::atomic<bool>* cancel) { return cancel && cancel->load(); }

bool loadSheet(odbc::Connection& connection, const std::string& name, const XlsxSheet& sheet, odbc::Failure& failure,
               const std::atomic<bool>* cancel) {
    // At least one column is made, even for a sheet without rows.
    const std::size_t width = sheet.rows.empty() ? 1 : std::max<std::size_t>(sheet.rows[0].size(), 1);
    const std::vector<std::string> names = columnNames(sheet, width);
    std::vector<Kind> kinds;
    // The table keeps the '$', so a [Sales$] in the query names the table "Sales$".
    std::string create = "CREATE TABLE " + quotedName(name + "$") + " (";
    std::string insert = "INSERT INTO " + quotedName(name + "$") + " VALUES (";
    for (std::size_t c = 0; c < width; ++c) {
        kinds.push_back(sheet.rows.empty() || c >= sheet.rows[0].size() ? Kind::Text : columnKind(sheet, c));
        create += (c ? ", " : "") + quotedName(names[c]) + " " + typeName(kinds[c]);
        insert += c ? ", ?" : "?";
    }
    odbc::Statement table(connection);
    if (!table.execute(create + ")", failure)) return false;
    // A sheet with no data rows still leaves its empty table, and no transaction is begun for it.
    if (sheet.rows.size() < 2) return true;
    odbc::Statement rows(connection);
    // All data rows go in through one prepared statement inside one transaction that is committed
    // at the end; a stop or a failed row returns false before the commit.
    if (!connection.begin(failure) || !rows.prepare(insert + ")", failure)) return false;
    // values is reused for every row, and each of its width slots is overwritten before each run;
    // every row is indexed up to width, so rows are expected to hold at least as many cells as the
    // header.
    std::vector<odbc::Parameter> values(width);
    for (std::size_t r = 1; r < sheet.rows.size(); ++r) {
        // The stop flag is checked once per data row.
        if (stopped(cancel)) return false;
        for (std::size_t c = 0; c < width; ++c) values[c] = parameterOf(sheet.rows[r][c], kinds[c]);
        if (!rows.run(values, failure)) return false;
    }
    return connection.commit(failure);
}

// The workbook: the file name the instance composed the connection string
// from (it may hold ';'), else the Data Source item.
std::string workbookPath(const ReaderOptions& o) {
    // composeExcelQuery is run again on FILENAME, SHEET and RANGE, and only when its connStr
    // equals CONNSTR exactly is FILENAME used as it stands, which keeps a ';' in it from being cut
    // by connectionValue.
    if (!o.FILENAME.empty() && o.CONNSTR == composeExcelQuery(o.FILENAME, o.SHEET, o.RANGE).connStr) return o.FILENAME;
    return connectionValue(o.CONNSTR, "Data Source");
}

}  // namespace

bool openExcel(const ReaderOptions& o, odbc::Connection& connection, std::string& error,
               const std::atomic<bool>* cancel) {
    // Every message below shows the connection string as redactSecrets gives it.
    const std::string shown = redactSecrets(o.CONNSTR);
    const std::string path = workbookPath(o);
    odbc::Failure failure;
    // An empty path, or one std::ifstream cannot open, is refused before any database is made.
    if (path.empty() || !std::ifstream(path, std::ios::binary)) {
        error += "Failed to open the connection string " + shown + "\nError\nThe workbook \"" + path +
                 "\" cannot be read.\n";
        return false;
    }
    if (!connection.open("Driver=SQLite3;Database=:memory:", false, failure)) {
        error += "Failed to open the connection string " + shown + "\n";
        odbc::writeFailure(error, failure);
        return false;
    }
    XlsxLimits limits;
    limits.cancel = cancel;
    for (const std::string& name : sheetsOf(o.QUERY)) {
        XlsxSheet sheet;
        std::string reason;
        // A stop before the read skips it, and loadSheet runs only after a successful read.
        const bool read = !stopped(cancel) && readXlsxSheet(path, name, sheet, reason, limits);
        const bool loaded = read && loadSheet(connection, name, sheet, failure, cancel);
        // The stop is tested before the failure flags, so a read or load that failed because of
        // the stop is reported as stopped.
        if (stopped(cancel)) {
            error += "Failed to open recordset with query " + o.QUERY + "\nThe read was stopped.\n";
            return false;
        }
        if (!read) {
            error += "Failed to open recordset with query " + o.QUERY + "\nError\n" + reason + "\n";
            return false;
        }
        if (!loaded) {
            error += "Failed to open recordset with query " + o.QUERY + "\n";
            odbc::writeFailure(error, failure);
            return false;
        }
    }
    // A query that names no sheets still gets an empty, read-only database.
    if (!connection.makeReadOnly(failure)) {
        error += "Failed to open the connection string " + shown + "\n";
        odbc::writeFailure(error, failure);
        return false;
    }
    return true;
}

}  // namespace feedreader
