#include "workbook/ExcelSource.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

#include "common/ReaderText.h"
#include "fontisbase/ConnectionStringItems.h"
#include "transport/Transport.h"
#include "workbook/XlsxValues.h"
#include "workbook/XlsxWorkbook.h"

namespace feedreader {

std::string connectionValue(std::string_view text, std::string_view key) { return fontis::odbcValue(text, key); }

bool isExcelConnection(std::string_view connectionString) {
    const std::string provider = connectionValue(connectionString, "Provider");
    constexpr std::string_view ace = "Microsoft.ACE.OLEDB";
    return provider.size() >= ace.size() && equalNoCase(std::string_view(provider).substr(0, ace.size()), ace);
}

namespace {

// True for a cell range as it follows a sheet name's '$': two references
// joined by ':' ("A1:B5", any letter case).
bool isRangeShape(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    for (const std::string_view corner : {text.substr(0, colon), text.substr(colon + 1)}) {
        std::size_t i = 0;
        while (i < corner.size() && std::isalpha(static_cast<unsigned char>(corner[i]))) ++i;
        const std::size_t letters = i;
        while (i < corner.size() && std::isdigit(static_cast<unsigned char>(corner[i]))) ++i;
        if (letters == 0 || letters == corner.size() || i != corner.size()) return false;
    }
    return true;
}

}  // namespace

std::string quotedName(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + '"';
}

std::vector<SheetTable> tablesOf(std::string_view query) {
    std::vector<SheetTable> tables;
    for (std::size_t open = query.find('['); open != std::string_view::npos; open = query.find('[', open + 1)) {
        const std::size_t close = query.find(']', open + 1);
        if (close == std::string_view::npos) break;
        const std::string_view inner = query.substr(open + 1, close - open - 1);
        open = close;
        const std::size_t dollar = inner.rfind('$');
        if (dollar == std::string_view::npos || dollar == 0) continue;
        const std::string_view range = inner.substr(dollar + 1);
        if (!range.empty() && !isRangeShape(range)) continue;
        SheetTable t{std::string(inner), std::string(inner.substr(0, dollar)), std::string(range)};
        const bool known = std::any_of(tables.begin(), tables.end(),
                                       [&](const SheetTable& other) { return equalNoCase(other.name, t.name); });
        if (!known) tables.push_back(std::move(t));
    }
    return tables;
}

std::string unnamedSheet(std::string_view query) {
    for (std::size_t open = query.find("[$"); open != std::string_view::npos; open = query.find("[$", open + 1)) {
        const std::size_t close = query.find(']', open);
        if (close == std::string_view::npos) break;
        const std::string_view range = query.substr(open + 2, close - open - 2);
        if (range.empty() || isRangeShape(range)) return std::string(query.substr(open, close - open + 1));
    }
    return {};
}

namespace {

using Kind = XlsxCell::Kind;

std::string timeOfDayText(long long seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

// A serial day number of the 1900 date system as "YYYY-MM-DD" and, with a
// time of day, " hh:mm:ss". A serial below 1 holds a time and no date (a
// cell that shows a time alone): it reads as "hh:mm:ss", the day wrapping
// round at midnight as the cell shows it.
std::string serialDateText(double serial) {
    using namespace std::chrono;
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466) return numberText(serial);
    double whole = std::floor(serial);
    long long seconds = std::llround((serial - whole) * 86400.0);
    if (whole == 0) return timeOfDayText(seconds % 86400);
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
    if (seconds > 0) out += " " + timeOfDayText(seconds);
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

// The part of a sheet that becomes one table: its first row names the
// columns, the rows below it are the records.
struct TableArea {
    std::uint32_t top = 0, left = 0, rows = 0, columns = 1;
    bool holds(const XlsxSheet::Placed& p) const {
        return p.row >= top && p.row - top < rows && p.column >= left && p.column - left < columns;
    }
};

// Column names from the header row: an empty or repeated name (the database
// compares names case-blind) becomes "F" and the column's number.
std::vector<std::string> columnNames(const XlsxSheet& sheet, const TableArea& area) {
    std::vector<std::string> names(area.columns);
    if (area.rows > 0) {
        const auto [first, end] = sheet.row(area.top);
        for (const XlsxSheet::Placed* p = first; p != end; ++p)
            if (area.holds(*p)) names[p->column - area.left] = cellText(p->cell);
    }
    std::set<std::string> taken;
    for (std::size_t c = 0; c < names.size(); ++c) {
        if (names[c].empty() || taken.count(lowerAscii(names[c]))) names[c] = "F" + std::to_string(c + 1);
        taken.insert(lowerAscii(names[c]));
    }
    return names;
}

// A column whose values are all of one kind takes its type; any other column
// holds text. Dates and times become a timestamp column, which the answer
// shows empty.
std::vector<Kind> columnKinds(const XlsxSheet& sheet, const TableArea& area) {
    std::vector<Kind> kinds(area.columns, Kind::Empty);
    std::vector<bool> mixed(area.columns, false);
    for (const XlsxSheet::Placed& p : sheet.cells) {
        if (!area.holds(p) || p.row == area.top) continue;
        const Kind k = p.cell.kind;
        if (k == Kind::Empty || k == Kind::Error) continue;
        Kind& kind = kinds[p.column - area.left];
        if (kind == Kind::Empty)
            kind = k;
        else if (kind != k)
            mixed[p.column - area.left] = true;
    }
    for (std::size_t c = 0; c < kinds.size(); ++c)
        if (mixed[c] || kinds[c] == Kind::Empty) kinds[c] = Kind::Text;
    return kinds;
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

bool loadTable(odbc::Connection& connection, const std::string& name, const XlsxSheet& sheet, const TableArea& area,
               odbc::Failure& failure, const ReadEnd& readEnd) {
    const std::vector<std::string> names = columnNames(sheet, area);
    const std::vector<Kind> kinds = columnKinds(sheet, area);
    std::string create = "CREATE TABLE " + quotedName(name) + " (";
    std::string insert = "INSERT INTO " + quotedName(name) + " VALUES (";
    for (std::size_t c = 0; c < area.columns; ++c) {
        create += (c ? ", " : "") + quotedName(names[c]) + " " + typeName(kinds[c]);
        insert += c ? ", ?" : "?";
    }
    odbc::Statement table(connection);
    if (!table.execute(create + ")", failure)) return false;
    if (area.rows < 2) return true;
    odbc::Statement rows(connection);
    if (!connection.begin(failure) || !rows.prepare(insert + ")", failure)) return false;
    // Only rows that hold a value become records, so the work follows the
    // cells the workbook holds, not the area between them.
    std::vector<odbc::Parameter> values(area.columns);
    const XlsxSheet::Placed* const end = sheet.cells.data() + sheet.cells.size();
    for (const XlsxSheet::Placed* p = sheet.row(area.top + 1).first; p != end;) {
        if (readEnd.reached()) return false;
        const std::uint32_t row = p->row;
        if (row - area.top >= area.rows) break;
        std::fill(values.begin(), values.end(), odbc::Parameter{});
        bool held = false;
        for (; p != end && p->row == row; ++p) {
            if (!area.holds(*p) || p->cell.kind == Kind::Empty) continue;
            values[p->column - area.left] = parameterOf(p->cell, kinds[p->column - area.left]);
            held = true;
        }
        if (held && !rows.run(values, failure)) return false;
    }
    return connection.commit(failure);
}

// The area of a table: the used range, or the given cells down to the last
// row among them that holds a value (the header row at least). False with
// the reason for a range that is no range of the sheet or holds too many
// cells.
bool areaOf(const SheetTable& table, const XlsxSheet& sheet, const XlsxLimits& limits, TableArea& area,
            std::string& reason) {
    if (table.range.empty()) {
        area = TableArea{sheet.top, sheet.left, sheet.rowCount(), std::max<std::uint32_t>(sheet.columnCount(), 1)};
        return true;
    }
    std::string range = table.range;
    for (char& c : range) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::size_t colon = range.find(':');
    std::uint32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    if (!parseCellReference(std::string_view(range).substr(0, colon), limits.maxColumns, limits.maxRows, c1, r1) ||
        !parseCellReference(std::string_view(range).substr(colon + 1), limits.maxColumns, limits.maxRows, c2, r2)) {
        reason = "the cell range " + table.range + " lies outside a sheet";
        return false;
    }
    area.top = std::min(r1, r2);
    area.left = std::min(c1, c2);
    area.columns = std::max(c1, c2) - area.left + 1;
    area.rows = std::max(r1, r2) - area.top + 1;
    std::uint32_t last = area.top;
    for (const XlsxSheet::Placed& p : sheet.cells)
        if (area.holds(p)) last = std::max(last, p.row);
    area.rows = last - area.top + 1;
    if (std::uint64_t(area.rows) * area.columns > limits.maxCells) {
        reason = "the cell range " + table.range + " holds more than " + std::to_string(limits.maxCells) + " cells";
        return false;
    }
    return true;
}

// The workbook: the file name the instance composed the connection string
// from (it may hold ';'), else the Data Source item.
std::string workbookPath(const ReaderOptions& o) {
    if (!o.FILENAME.empty() && o.CONNSTR == composeExcelQuery(o.FILENAME, o.SHEET, o.RANGE).connStr) return o.FILENAME;
    return connectionValue(o.CONNSTR, "Data Source");
}

// Why the workbook cannot be read, naming the file, the folder a relative
// name is looked for in and the system's reason; empty when it can be.
std::string unreadableWorkbook(const std::string& path) {
    if (path.empty())
        return "No workbook is named: File Name (filename) is empty and the connection string names no Data Source.";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    int why = errno;
    if (fd >= 0) {
        struct stat st {};
        why = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
        ::close(fd);
    }
    if (why == 0) return {};
    if (why == EISDIR) return "The workbook " + fileNameShown(path) + " is a folder, not a file.";
    return "The workbook " + fileNameShown(path) + " cannot be read: " + std::strerror(why) + ".";
}

// Why SQLite cannot take the query when the reason is a table it does not
// hold, with how a query names a sheet; empty otherwise. SQLite prepares the
// statement and nothing runs.
std::string missingTable(sqlite3* db, const std::string& query) {
    if (!db) return {};
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(db, query.c_str(), static_cast<int>(query.size()), &statement, nullptr);
    sqlite3_finalize(statement);
    if (rc == SQLITE_OK) return {};
    const std::string reason = sqlite3_errmsg(db);
    constexpr std::string_view kNoTable = "no such table: ";
    if (reason.rfind(kNoTable, 0) != 0) return {};
    std::string sheet = reason.substr(kNoTable.size());
    if (sheet.rfind("main.", 0) == 0) sheet.erase(0, 5);
    if (!sheet.empty() && sheet.back() == '$') sheet.pop_back();
    return reason + "\nA query on a workbook names a sheet in brackets, a \"$\" after its name: [" + sheet +
           "$] (a range of its cells as [" + sheet + "$A1:D20]).";
}

}  // namespace

bool openExcel(const ReaderOptions& o, odbc::Connection& connection, std::string& error, const ReadEnd& end) {
    const std::string shown = redactSecrets(o.CONNSTR);
    const std::string path = workbookPath(o);
    odbc::Failure failure;
    if (const std::string reason = unreadableWorkbook(path); !reason.empty()) {
        error += "Failed to open the connection string " + shown + "\nError\n" + reason + "\n";
        return false;
    }
    if (!connection.open("Driver=SQLite3;Database=:memory:", false, failure)) {
        error += "Failed to open the connection string " + shown + "\n";
        odbc::writeFailure(error, failure);
        return false;
    }
    // The query cannot be taken, for a reason told in a line of its own.
    const auto queryRefused = [&](const std::string& reason) {
        error += "Failed to open recordset with query " + o.QUERY + "\nError\n" + reason + "\n";
        return false;
    };
    if (const std::string unnamed = unnamedSheet(o.QUERY); !unnamed.empty())
        return queryRefused("The sheet is not set: the query names " + unnamed +
                            ", a sheet without a name. Table/Sheet (sheet) names the sheet to read.");
    XlsxLimits limits;
    limits.end = end;
    // Each sheet is read once, however many of its ranges the query names.
    std::vector<std::pair<std::string, XlsxSheet>> sheets;
    for (const SheetTable& table : tablesOf(o.QUERY)) {
        auto known = std::find_if(sheets.begin(), sheets.end(), [&](const auto& s) { return s.first == table.sheet; });
        std::string reason;
        bool read = known != sheets.end();
        if (!read && !end.reached()) {
            XlsxSheet sheet;
            read = readXlsxSheet(path, table.sheet, sheet, reason, limits);
            if (read)
                known = sheets.insert(sheets.end(), {table.sheet, std::move(sheet)});
            else  // named with the workbook, which the query does not name
                reason = "The sheet \"" + table.sheet + "\" of the workbook " + fileNameShown(path) +
                         " cannot be read: " + reason;
        }
        TableArea area;
        read = read && areaOf(table, known->second, limits, area, reason);
        const bool loaded = read && loadTable(connection, table.name, known->second, area, failure, end);
        if (end.reached()) {
            error += "Failed to open recordset with query " + o.QUERY + "\n" + end.reason("query") + "\n";
            return false;
        }
        if (!read) return queryRefused(reason);
        if (!loaded) {
            error += "Failed to open recordset with query " + o.QUERY + "\n";
            odbc::writeFailure(error, failure);
            return false;
        }
    }
    if (!connection.makeReadOnly(failure)) {
        error += "Failed to open the connection string " + shown + "\n";
        odbc::writeFailure(error, failure);
        return false;
    }
    if (const std::string reason = missingTable(connection.sqliteHandle(), o.QUERY); !reason.empty())
        return queryRefused(reason);
    return true;
}

}  // namespace feedreader
