/*
 * Reads one named worksheet of an xlsx package into an XlsxSheet. Control runs from the package's
 * own relationships to the workbook part, then to its sheet list and date1904 flag. The sheet is
 * picked by exact name, or else by ASCII case, and then the workbook's relationships lead to the
 * worksheet part and the optional shared strings and styles. Each part is read by its own
 * XlsxPartHandler subclass through walkPart, and a content problem ends the walk with that
 * handler's fail reason. SheetReading collects cells and the used range, and build sorts and
 * deduplicates them so that XlsxSheet::row and XlsxSheet::at can binary-search.
 */
#include "workbook/XlsxWorkbook.h"

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <utility>

#include "common/AnswerTarget.h"
#include "fontisbase/SecretPolicy.h"
#include "workbook/XlsxPackage.h"
#include "workbook/XlsxValues.h"

namespace feedreader {

namespace {

// A relationship whose TargetMode is "External" is never followed: both findByType and the sheet
// lookup skip it.
struct Relationship {
    std::string id, type, target;
    bool external = false;
};

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Folds only A-Z, so bytes outside ASCII must match exactly.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Appends every Relationship element at any depth in document order. A missing attribute is left
// empty, and only the exact TargetMode "External" marks an entry external.
class RelationshipsReading : public XlsxPartHandler {
public:
    explicit RelationshipsReading(std::vector<Relationship>& out) : m_out(out) {}
    void start(const XlsxElement& e) override {
        if (e.localName != "Relationship") return;
        Relationship r;
        std::string mode;
        e.attribute("Id", r.id);
        e.attribute("Type", r.type);
        e.attribute("Target", r.target);
        e.attribute("TargetMode", mode);
        r.external = mode == "External";
        m_out.push_back(std::move(r));
    }

private:
    std::vector<Relationship>& m_out;
};

// The relationships of a part (its ".rels" part); none when that is absent.
bool readRelationships(XlsxPackage& package, const std::string& part, const XlsxLimits& limits,
                       std::vector<Relationship>& out, std::string& error) {
    // Clearing first means a missing .rels part gives an empty list rather than stale entries; a
    // missing part is no error.
    out.clear();
    const std::string relsPart = relationshipsPartOf(part);
    if (!package.has(relsPart)) return true;
    RelationshipsReading reading(out);
    return package.walkPart(relsPart, limits.maxPartBytes, reading, error, limits.end);
}

// Matches on the tail of the type, so only the last path segment of the relationship type URI
// decides. Returns the first non-external match.
const Relationship* findByType(const std::vector<Relationship>& rels, std::string_view typeTail) {
    for (const Relationship& r : rels)
        if (!r.external && endsWith(r.type, typeTail)) return &r;
    return nullptr;
}

// The workbook part named by the package's office-document relationship.
bool findWorkbookPart(XlsxPackage& package, const XlsxLimits& limits, std::string& part, std::string& error) {
    std::vector<Relationship> rels;
    // The empty part name stands for the package itself, whose relationships name the main
    // document.
    if (!readRelationships(package, "", limits, rels, error)) return false;
    if (const Relationship* r = findByType(rels, "/officeDocument")) part = resolvePartName("", r->target);
    // Falls back to the usual workbook name when there is no relationship, its target climbs out
    // of the archive, or it names a missing part.
    if (part.empty() || !package.has(part)) part = "xl/workbook.xml";
    if (!package.has(part)) {
        error = "the file is no xlsx workbook (no workbook part)";
        return false;
    }
    return true;
}

struct SheetEntry {
    std::string name, relationshipId;
};

class WorkbookReading : public XlsxPartHandler {
public:
    WorkbookReading(std::vector<SheetEntry>& sheets, bool& date1904) : m_sheets(sheets), m_date1904(date1904) {}
    void start(const XlsxElement& e) override {
        std::string value;
        if (e.localName == "workbookPr") {
            // A present date1904 with any value other than "1" or "true" counts as false.
            if (e.attribute("date1904", value)) m_date1904 = value == "1" || value == "true";
        } else if (e.localName == "sheet") {
            SheetEntry s;
            e.attribute("name", s.name);
            // The sheet's relationship id sits in another namespace (r:id), so it is matched by
            // local name only. Sheets are kept in document order, and a sheet without a name gets
            // an empty one.
            e.namespacedAttribute("id", s.relationshipId);
            m_sheets.push_back(std::move(s));
        }
    }

private:
    std::vector<SheetEntry>& m_sheets;
    bool& m_date1904;
};

bool readWorkbook(XlsxPackage& package, const std::string& part, const XlsxLimits& limits,
                  std::vector<SheetEntry>& sheets, bool& date1904, std::string& error) {
    // Reset first, because a workbook without workbookPr uses the 1900 system.
    date1904 = false;
    WorkbookReading reading(sheets, date1904);
    return package.walkPart(part, limits.maxPartBytes, reading, error, limits.end);
}

// Shared strings as slices of one text: a part full of tiny strings costs
// eight bytes a string, not a std::string each.
struct SharedStrings {
    std::string text;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> slices;
    // The index must be below slices.size(). The view points into `text` and is invalid once
    // `text` grows or goes away.
    std::string_view at(std::size_t i) const {
        return std::string_view(text).substr(slices[i].first, slices[i].second);
    }
};

// The text of an `si` or `is` element, from the elements inside it: its
// `t`, or the `t` of its rich-text runs; phonetic runs (`rPh`) are readings,
// not text.
class RichText {
public:
    // Called with the depth of the si or is element whose text is collected; clears the text of
    // the previous item.
    void begin(int depth) {
        m_depth = depth;
        m_text.clear();
        m_phonetic = m_t = -1;
    }
    bool active() const { return m_depth >= 0; }
    void start(const XlsxElement& e) {
        // Once inside a `t` or an `rPh`, nested starts are ignored, so a `t` inside `rPh` never
        // adds text. <si><r><t>Ab</t></r><rPh><t>x</t></rPh></si> gives "Ab".
        if (m_phonetic >= 0 || m_t >= 0) return;
        if (e.localName == "rPh")
            m_phonetic = e.depth;
        else if (e.localName == "t")
            m_t = e.depth;
    }
    // True when the element it began with ends: the text is whole.
    bool end(int depth) {
        // The checks run in this order so that the end of an inner `t` or `rPh` only clears that
        // mark; only the end of the element at begin's depth completes the item.
        if (depth == m_phonetic) {
            m_phonetic = -1;
        } else if (depth == m_t) {
            m_t = -1;
        } else if (depth == m_depth) {
            m_depth = -1;
            return true;
        }
        return false;
    }
    void text(std::string_view chars) {
        if (m_t >= 0) m_text += chars;
    }
    const std::string& value() const { return m_text; }

private:
    int m_depth = -1, m_phonetic = -1, m_t = -1;
    std::string m_text;
};

class SharedStringsReading : public XlsxPartHandler {
public:
    SharedStringsReading(SharedStrings& strings, const XlsxLimits& limits) : m_strings(strings), m_limits(limits) {}
    // Elements outside an `si` are ignored. The position of each added slice is the index a cell
    // of type "s" names.
    void start(const XlsxElement& e) override {
        if (m_item.active())
            m_item.start(e);
        else if (e.localName == "si")
            m_item.begin(e.depth);
    }
    void end(int depth) override {
        if (m_item.active() && m_item.end(depth)) add(m_item.value());
    }
    void text(std::string_view chars) override { m_item.text(chars); }

private:
    void add(const std::string& piece) {
        // The count is checked before adding, so exactly maxSharedStrings strings fit.
        if (m_strings.slices.size() >= m_limits.maxSharedStrings)
            return fail("more than " + std::to_string(m_limits.maxSharedStrings) + " shared strings");
        // Decoding happens once here, so cells of type "s" copy text that is already decoded.
        const std::string decoded = decodeEscapes(piece);
        m_strings.slices.emplace_back(static_cast<std::uint32_t>(m_strings.text.size()),
                                      static_cast<std::uint32_t>(decoded.size()));
        m_strings.text += decoded;
        // Slices are 32-bit offsets: the text stays below 4 GiB whatever the cap.
        if (m_strings.text.size() > std::min<std::uint64_t>(m_limits.maxPartBytes, UINT32_MAX))
            fail("the shared strings are larger than " + std::to_string(m_limits.maxPartBytes) + " bytes");
    }

    SharedStrings& m_strings;
    const XlsxLimits& m_limits;
    RichText m_item;
};

bool readSharedStrings(XlsxPackage& package, const std::string& part, const XlsxLimits& limits, SharedStrings& strings,
                       std::string& error) {
    SharedStringsReading reading(strings, limits);
    return package.walkPart(part, limits.maxPartBytes, reading, error, limits.end);
}

// For every cell format (a cell's "s" index): whether it shows a date.
class DateStylesReading : public XlsxPartHandler {
public:
    explicit DateStylesReading(std::vector<bool>& isDate) : m_isDate(isDate) {}
    void start(const XlsxElement& e) override {
        std::string id, code;
        std::uint64_t n = 0;
        if (e.localName == "numFmt") {
            e.attribute("numFmtId", id);
            e.attribute("formatCode", code);
            // Only ids up to 2^20 are recorded; a later numFmt with the same id replaces the
            // earlier judgement.
            if (parseIndex(id, 1u << 20, n))
                m_customIsDate[static_cast<int>(n)] = isDateFormat(static_cast<int>(n), code);
        } else if (e.localName == "cellXfs") {
            m_cellXfsDepth = e.depth;
        } else if (e.localName == "xf" && m_cellXfsDepth >= 0 && e.depth == m_cellXfsDepth + 1) {
            e.attribute("numFmtId", id);
            // A missing or unreadable numFmtId counts as 0, which is neither a built-in date id
            // nor a code with letters, so it is no date.
            const int fmt = parseIndex(id, 1u << 20, n) ? static_cast<int>(n) : 0;
            const auto custom = m_customIsDate.find(fmt);
            m_isDate.push_back(custom != m_customIsDate.end() ? custom->second : isDateFormat(fmt, ""));
        }
    }
    void end(int depth) override {
        if (depth == m_cellXfsDepth) m_cellXfsDepth = -1;
    }

private:
    std::vector<bool>& m_isDate;
    // Each format code is judged once, however many cell formats use it.
    std::unordered_map<int, bool> m_customIsDate;
    int m_cellXfsDepth = -1;
};

bool readDateStyles(XlsxPackage& package, const std::string& part, const XlsxLimits& limits, std::vector<bool>& isDate,
                    std::string& error) {
    DateStylesReading reading(isDate);
    return package.walkPart(part, limits.maxPartBytes, reading, error, limits.end);
}

// What the sheet reading needs besides the sheet part.
struct SheetContext {
    const SharedStrings* strings;
    const std::vector<bool>* dateStyles;
    bool date1904;
    const XlsxLimits* limits;
};

std::string columnName(std::uint32_t column) {
    std::string name;
    // Bijective base 26: column 0 gives n = 1 and "A"; column 26 gives n = 27, so 'A' for
    // (27-1)%26 = 0, then n = 1 and another 'A', making "AA". The 64-bit n keeps column + 1 from
    // wrapping.
    for (std::uint64_t n = std::uint64_t(column) + 1; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

// Row 2 and column 1 give "B3", the name used in failure reasons.
std::string cellName(std::uint32_t row, std::uint32_t column) { return columnName(column) + std::to_string(row + 1); }

// Turns one `c` element's type, style and value into a cell. False (with the
// reason given to the reading) for a value its type cannot hold.
bool makeCell(XlsxPartHandler& reading, const SheetContext& ctx, const std::string& name, const std::string& type,
              const std::string& style, const std::string& value, XlsxCell& cell) {
    auto refuse = [&](const std::string& why) {
        reading.fail("cell " + name + ": " + why);
        return false;
    };
    if (type.empty() || type == "n") {
        if (!parseCellNumber(value, cell.number)) return refuse("\"" + value + "\" is no number");
        std::uint64_t s = 0;
        // parseIndex allows an index equal to the table size, so the `<` test is still needed. A
        // style past the table, or no styles part, leaves the cell a plain number.
        const bool dated = !style.empty() && parseIndex(style, ctx.dateStyles->size(), s) &&
                           s < ctx.dateStyles->size() && (*ctx.dateStyles)[s];
        cell.kind = dated ? XlsxCell::Kind::Date : XlsxCell::Kind::Number;
        // Dates in the 1904 system are moved onto the 1900 system by the fixed offset. Type "d"
        // values come out of isoDateToSerial already in the 1900 system and get no offset.
        if (dated && ctx.date1904) cell.number += kDate1904Offset;
    } else if (type == "s") {
        std::uint64_t index = 0;
        if (!parseIndex(value, ctx.strings->slices.size(), index) || index >= ctx.strings->slices.size())
            return refuse("no shared string \"" + value + "\"");
        cell.kind = XlsxCell::Kind::Text;
        // Copies the text, so the cell stays valid after the shared strings go away.
        cell.text = std::string(ctx.strings->at(index));
    } else if (type == "str" || type == "inlineStr") {
        cell.kind = XlsxCell::Kind::Text;
        cell.text = decodeEscapes(value);
    } else if (type == "b") {
        cell.kind = XlsxCell::Kind::Boolean;
        // A boolean is kept in `number` as 1 or 0.
        if (value == "1" || value == "true")
            cell.number = 1;
        else if (value == "0" || value == "false")
            cell.number = 0;
        else
            return refuse("\"" + value + "\" is no boolean");
    } else if (type == "e") {
        cell.kind = XlsxCell::Kind::Error;
        // An error value such as a cell's error text is kept as written, without decoding.
        cell.text = value;
    } else if (type == "d") {
        if (!isoDateToSerial(value, cell.number)) return refuse("\"" + value + "\" is no date");
        cell.kind = XlsxCell::Kind::Date;
    } else {
        return refuse("unknown cell type \"" + type + "\"");
    }
    return true;
}

// A state machine over the walk: outside sheetData everything is ignored; inside it, rows set the
// current row and cells open a cell state. Within a cell, the walk is in its `v`, its inline `is`,
// or an element skipped with its contents.
class SheetReading : public XlsxPartHandler {
public:
    explicit SheetReading(const SheetContext& ctx) : m_ctx(ctx) {}

    void start(const XlsxElement& e) override {
        // While a cell is open, every start goes to startInCell, so a `row` or `c` nested in a
        // cell is never taken as a new one.
        if (m_cellDepth >= 0) return startInCell(e);
        const XlsxLimits& limits = *m_ctx.limits;
        if (e.localName == "sheetData") {
            m_sheetDataDepth = e.depth;
        } else if (m_sheetDataDepth < 0) {
            return;
        } else if (e.localName == "row") {
            // The read's end is checked once per row, so a long sheet stops between rows once the
            // end is reached.
            if (limits.end.reached()) return fail(limits.end.reason());
            std::string value;
            std::uint64_t r = 0;
            if (e.attribute("r", value)) {
                // An explicit row number counts from 1, so 0 is refused before converting.
                if (!parseIndex(value, limits.maxRows, r) || r == 0) return fail("row \"" + value + "\" out of range");
                m_row = static_cast<std::uint32_t>(r - 1);
            } else {
                // A row without "r" follows the previous one, and the first such row is 0. Rows
                // r="5" then one without "r" give rows 4 and 5.
                m_row = m_rowSeen ? m_row + 1 : 0;
                if (m_row >= limits.maxRows) return fail("more than " + std::to_string(limits.maxRows) + " rows");
            }
            m_rowSeen = true;
            // Every row restarts the column count for cells without a reference.
            m_nextColumn = 0;
        } else if (e.localName == "c") {
            startCell(e);
        }
    }

    void end(int depth) override {
        if (m_cellDepth < 0) {
            if (depth == m_sheetDataDepth) m_sheetDataDepth = -1;
        } else if (depth == m_cellDepth) {
            m_cellDepth = -1;
            endCell();
        } else if (depth == m_valueDepth) {
            m_valueDepth = -1;
            // Even an empty `v` marks a value; endCell then drops it for numbers but keeps it as
            // empty text.
            m_hasValue = true;
        } else if (depth == m_skipDepth) {
            m_skipDepth = -1;
        } else if (m_inline.active() && m_inline.end(depth)) {
            m_value = m_inline.value();
            m_hasValue = true;
        }
    }

    void text(std::string_view chars) override {
        // Text inside `v` is collected; other text goes to the inline reader, which keeps it only
        // inside a `t`, and text inside skipped elements is dropped.
        if (m_valueDepth >= 0)
            m_value += chars;
        else if (m_skipDepth < 0)
            m_inline.text(chars);
    }

    // The cells read, sorted by place; of a cell written twice the later value stays.
    void build(XlsxSheet& out) {
        out = XlsxSheet{};
        if (m_cells.empty()) return;
        // The stable sort keeps document order among cells with the same place, so the last of
        // each run is the one written later. B3 "x", A1, B3 "y" keeps A1 and B3 "y".
        std::stable_sort(m_cells.begin(), m_cells.end(), [](const XlsxSheet::Placed& a, const XlsxSheet::Placed& b) {
            return std::pair(a.row, a.column) < std::pair(b.row, b.column);
        });
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_cells.size(); ++i) {
            const bool last = i + 1 == m_cells.size() || m_cells[i + 1].row != m_cells[i].row ||
                              m_cells[i + 1].column != m_cells[i].column;
            if (!last) continue;
            if (kept != i) m_cells[kept] = std::move(m_cells[i]);
            ++kept;
        }
        m_cells.resize(kept);
        out.cells = std::move(m_cells);
        out.top = m_top;
        out.bottom = m_bottom;
        out.left = m_left;
        out.right = m_right;
    }

private:
    void startCell(const XlsxElement& e) {
        const XlsxLimits& limits = *m_ctx.limits;
        std::string ref;
        // Without a row element the cell falls in row 0. Without a reference it takes the column
        // after the previous cell.
        m_cellRow = m_rowSeen ? m_row : 0;
        m_cellColumn = m_nextColumn;
        // A reference overrides both the row and the column, even if it names another row than the
        // enclosing row element; the next cell without a reference follows its column.
        if (e.attribute("r", ref)) {
            if (!parseCellReference(ref, limits.maxColumns, limits.maxRows, m_cellColumn, m_cellRow))
                return fail("cell reference \"" + ref + "\" out of range");
        } else if (m_cellColumn >= limits.maxColumns) {
            return fail("more than " + std::to_string(limits.maxColumns) + " columns");
        }
        m_nextColumn = m_cellColumn + 1;
        // attribute empties the string when the attribute is absent, so type and style never carry
        // over from the previous cell.
        e.attribute("t", m_type);
        e.attribute("s", m_style);
        m_cellDepth = e.depth;
        m_hasValue = false;
        m_value.clear();
    }

    // An element inside a cell: its value `v`, its inline text `is`; a
    // formula and whatever else is no value, nor anything inside it.
    void startInCell(const XlsxElement& e) {
        if (m_valueDepth >= 0 || m_skipDepth >= 0) return;
        if (m_inline.active()) return m_inline.start(e);
        if (e.localName == "v") {
            m_valueDepth = e.depth;
            m_value.clear();
        } else if (e.localName == "is") {
            m_inline.begin(e.depth);
        } else {
            // Any other element, such as a formula `f`, is skipped with everything inside it, so
            // its text never enters the value.
            m_skipDepth = e.depth;
        }
    }

    void endCell() {
        // A cell with only a style or a formula and no cached value holds
        // nothing; neither does an empty number.
        if (!m_hasValue || (m_value.empty() && (m_type.empty() || m_type == "n"))) return;
        XlsxCell cell;
        // makeCell has already recorded the reason, which ends the walk.
        if (!makeCell(*this, m_ctx, cellName(m_cellRow, m_cellColumn), m_type, m_style, m_value, cell)) return;
        place(m_cellRow, m_cellColumn, std::move(cell));
    }

    void place(std::uint32_t row, std::uint32_t column, XlsxCell&& cell) {
        const XlsxLimits& limits = *m_ctx.limits;
        if (m_cells.empty()) {
            m_top = m_bottom = row;
            m_left = m_right = column;
        }
        m_top = std::min(m_top, row);
        m_bottom = std::max(m_bottom, row);
        m_left = std::min(m_left, column);
        m_right = std::max(m_right, column);
        // The limit is checked against the bounding rectangle after it grows: cells A1 and C1000
        // give 1000 * 3 = 3000 cells, however few are actually written.
        const std::uint64_t area = (std::uint64_t(m_bottom) - m_top + 1) * (std::uint64_t(m_right) - m_left + 1);
        if (area > limits.maxCells)
            return fail("the used range " + cellName(m_top, m_left) + ":" + cellName(m_bottom, m_right) +
                        " holds more than " + std::to_string(limits.maxCells) + " cells");
        // A cell written again and again stays within the range but not in count.
        if (m_cells.size() >= limits.maxCells) return fail("more than " + std::to_string(limits.maxCells) + " cells");
        // Text bytes are counted for every cell written, including ones that a later duplicate
        // replaces.
        m_textBytes += cell.text.size();
        if (m_textBytes > limits.maxTextBytes)
            return fail("the cell texts are larger than " + std::to_string(limits.maxTextBytes) + " bytes");
        m_cells.push_back({row, column, std::move(cell)});
    }

    const SheetContext& m_ctx;
    int m_sheetDataDepth = -1;
    std::uint32_t m_row = 0, m_nextColumn = 0;
    bool m_rowSeen = false;
    // The cell being read: its place, type, style and value so far, and
    // where inside it the walk is.
    int m_cellDepth = -1, m_valueDepth = -1, m_skipDepth = -1;
    std::uint32_t m_cellRow = 0, m_cellColumn = 0;
    std::string m_type, m_style, m_value;
    bool m_hasValue = false;
    RichText m_inline;
    std::uint32_t m_top = 0, m_bottom = 0, m_left = 0, m_right = 0;
    std::uint64_t m_textBytes = 0;
    std::vector<XlsxSheet::Placed> m_cells;
};

// " Its sheets: "Weather", "Wind"." (the first 40), as a sheet name that
// names none of them is told. A name is shown up to 100 bytes, past the
// longest a spreadsheet program gives a sheet, whatever the part holds, and
// cut before its secrets are hidden.
std::string sheetsText(const std::string& sheetName, const std::vector<SheetEntry>& sheets) {
    static constexpr KeyNames kSheets{"Its sheets", "sheet"};
    constexpr std::size_t kShownBytes = 100;
    std::vector<std::string> names;
    // Only the first kListedNames names are passed, each through fontis::hiddenFirst with the
    // 100-byte cap, while the full count goes to keyNamesText beside them.
    for (std::size_t s = 0; s < sheets.size() && s < kListedNames; ++s)
        names.push_back(fontis::hiddenFirst(sheets[s].name, kShownBytes));
    return keyNamesText(sheetName, names, sheets.size(), kSheets);
}

bool readWorkbookSheet(XlsxPackage& package, const std::string& sheetName, XlsxSheet& out, std::string& error,
                       const XlsxLimits& limits) {
    std::string workbookPart;
    if (!findWorkbookPart(package, limits, workbookPart, error)) return false;
    std::vector<SheetEntry> sheets;
    bool date1904 = false;
    if (!readWorkbook(package, workbookPart, limits, sheets, date1904, error)) return false;

    const SheetEntry* chosen = nullptr;
    // An exact match wins, and among repeated exact names the last one does. The case-blind pass
    // runs only when nothing matched exactly and takes the first match.
    for (const SheetEntry& s : sheets)
        if (s.name == sheetName) chosen = &s;
    for (const SheetEntry& s : sheets)
        if (!chosen && equalsIgnoringAsciiCase(s.name, sheetName)) chosen = &s;
    if (!chosen) {
        error = "the workbook has no sheet named \"" + sheetName + "\"." + sheetsText(sheetName, sheets);
        return false;
    }

    std::vector<Relationship> rels;
    // The workbook's relationships map the sheet's r:id to its part and also name the shared
    // strings and styles.
    if (!readRelationships(package, workbookPart, limits, rels, error)) return false;
    const Relationship* sheetRel = nullptr;
    for (const Relationship& r : rels)
        if (r.id == chosen->relationshipId && !r.external) sheetRel = &r;
    if (!sheetRel) {
        error = "malformed part " + relationshipsPartOf(workbookPart) + ": no part for sheet \"" + sheetName + "\"";
        return false;
    }
    if (!endsWith(sheetRel->type, "/worksheet")) {
        error = "the sheet \"" + sheetName + "\" is no worksheet";
        return false;
    }
    // The target is resolved against the workbook part's folder: "worksheets/sheet1.xml" from
    // "xl/workbook.xml" names "xl/worksheets/sheet1.xml".
    const std::string sheetPart = resolvePartName(workbookPart, sheetRel->target);
    if (sheetPart.empty() || !package.has(sheetPart)) {
        // When resolution gives an empty name, the raw target is shown instead.
        error = "the workbook has no part " + (sheetPart.empty() ? sheetRel->target : sheetPart) + " for sheet \"" +
                sheetName + "\"";
        return false;
    }

    SharedStrings strings;
    // Shared strings and styles are optional. Without them, any cell of type "s" fails and no
    // number cell is a date.
    if (const Relationship* r = findByType(rels, "/sharedStrings")) {
        const std::string part = resolvePartName(workbookPart, r->target);
        if (package.has(part) && !readSharedStrings(package, part, limits, strings, error)) return false;
    }
    std::vector<bool> dateStyles;
    if (const Relationship* r = findByType(rels, "/styles")) {
        const std::string part = resolvePartName(workbookPart, r->target);
        if (package.has(part) && !readDateStyles(package, part, limits, dateStyles, error)) return false;
    }

    const SheetContext ctx{&strings, &dateStyles, date1904, &limits};
    SheetReading sheet(ctx);
    // The sheet walk ends before `strings`, `dateStyles` and `limits`, which ctx points to, go out
    // of scope.
    if (!package.walkPart(sheetPart, limits.maxPartBytes, sheet, error, limits.end)) return false;
    // Only a finished walk is built; on failure `out` keeps the empty sheet the public readers set
    // before calling.
    sheet.build(out);
    return true;
}

}  // namespace

// Needs `cells` sorted by row, which build guarantees. The lower bound finds the first cell of the
// row and a linear scan finds its end. A row with no cells gives an empty range, and the pointers
// are valid only while `cells` is unchanged.
std::pair<const XlsxSheet::Placed*, const XlsxSheet::Placed*> XlsxSheet::row(std::uint32_t sheetRow) const {
    const auto first = std::lower_bound(cells.begin(), cells.end(), sheetRow,
                                        [](const Placed& p, std::uint32_t r) { return p.row < r; });
    auto end = first;
    while (end != cells.end() && end->row == sheetRow) ++end;
    return {cells.data() + (first - cells.begin()), cells.data() + (end - cells.begin())};
}

// `r` and `c` count from the top-left corner of the used range: with top 2 and left 1, at(0, 0)
// looks up row 2 and column 1, that is B3. A missing cell gives a shared static empty cell.
const XlsxCell& XlsxSheet::at(std::uint32_t r, std::uint32_t c) const {
    static const XlsxCell kEmpty;
    const auto place = std::pair(top + r, left + c);
    const auto found = std::lower_bound(cells.begin(), cells.end(), place, [](const Placed& p, const auto& at) {
        return std::pair(p.row, p.column) < at;
    });
    return found != cells.end() && std::pair(found->row, found->column) == place ? found->cell : kEmpty;
}

bool readXlsxSheet(const std::string& path, const std::string& sheetName, XlsxSheet& out, std::string& error,
                   const XlsxLimits& limits) {
    // Reset first, so any failure leaves an empty sheet rather than an earlier result.
    out = XlsxSheet{};
    XlsxPackage package;
    if (!package.openFile(path, error)) return false;
    return readWorkbookSheet(package, sheetName, out, error, limits);
}

bool readXlsxSheet(const std::string& path, const std::string& sheetName, XlsxSheet& out, std::string& error) {
    // Uses the default limits of XlsxLimits.
    return readXlsxSheet(path, sheetName, out, error, XlsxLimits{});
}

bool readXlsxSheetFromMemory(std::string_view bytes, const std::string& sheetName, XlsxSheet& out, std::string& error,
                             const XlsxLimits& limits) {
    // The package lives only for this call, so `bytes` only needs to outlive the call.
    out = XlsxSheet{};
    XlsxPackage package;
    if (!package.openMemory(bytes, error)) return false;
    return readWorkbookSheet(package, sheetName, out, error, limits);
}

}  // namespace feedreader
