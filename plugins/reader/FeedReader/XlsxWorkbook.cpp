/*
 * Reads one named worksheet of an xlsx workbook into a sorted list of placed cells.
 * readWorkbookSheet follows the package's root relationships to the workbook part and reads the
 * sheet list and the 1904 date flag. It picks the sheet by exact and then case-blind name and
 * resolves the sheet's part through the workbook's relationships. It loads the shared strings and
 * each cell format's date flag before the sheet itself. SheetReader then walks sheetData, places
 * each cell by its reference or by its order, converts its value, enforces the row, column, cell
 * and text limits, and sorts the result. XlsxSheet::row and at search that sorted list.
 */
#include "XlsxWorkbook.h"

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <utility>

#include "XlsxPackage.h"
#include "XlsxValues.h"

namespace feedreader {

namespace {

// One entry of a .rels part. External targets name something outside the package, and neither
// findByType nor the sheet lookup follows them.
struct Relationship {
    std::string id, type, target;
    bool external = false;
};

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Only A to Z are folded; every other byte, including those of UTF-8 letters, must match exactly.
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

// The relationships of a part (its ".rels" part); none when that is absent.
bool readRelationships(XlsxPackage& package, const std::string& part, const XlsxLimits& limits,
                       std::vector<Relationship>& out, std::string& error) {
    out.clear();
    const std::string relsPart = relationshipsPartOf(part);
    if (!package.has(relsPart)) return true;
    XlsxPartReader reader;
    if (!package.openPart(relsPart, limits.maxPartBytes, reader, error)) return false;
    while (reader.next()) {
        // Every Relationship element in the part is taken, whatever its parent, and a missing
        // attribute leaves an empty string.
        if (!reader.isStart() || reader.localName() != "Relationship") continue;
        Relationship r;
        std::string mode;
        reader.attribute("Id", r.id);
        reader.attribute("Type", r.type);
        reader.attribute("Target", r.target);
        reader.attribute("TargetMode", mode);
        // Only the exact text External marks a target as outside; any other mode, or none, counts
        // as internal.
        r.external = mode == "External";
        out.push_back(std::move(r));
    }
    if (reader.failed()) error = reader.error();
    return !reader.failed();
}

// Matches the type by its ending, so the full relationship type URI before it does not matter; the
// first internal match wins.
const Relationship* findByType(const std::vector<Relationship>& rels, std::string_view typeTail) {
    for (const Relationship& r : rels)
        if (!r.external && endsWith(r.type, typeTail)) return &r;
    return nullptr;
}

// The workbook part named by the package's office-document relationship.
bool findWorkbookPart(XlsxPackage& package, const XlsxLimits& limits, std::string& part, std::string& error) {
    std::vector<Relationship> rels;
    if (!readRelationships(package, "", limits, rels, error)) return false;
    // When there is no usable relationship, or it names a part that is absent, the usual location
    // is tried.
    if (const Relationship* r = findByType(rels, "/officeDocument")) part = resolvePartName("", r->target);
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

// Collects the sheet elements in document order, each with its name and its relationship id, taken
// from an id attribute in any namespace. The date1904 flag counts only when it is "1" or "true".
bool readWorkbook(XlsxPackage& package, const std::string& part, const XlsxLimits& limits,
                  std::vector<SheetEntry>& sheets, bool& date1904, std::string& error) {
    XlsxPartReader reader;
    if (!package.openPart(part, limits.maxPartBytes, reader, error)) return false;
    date1904 = false;
    std::string value;
    while (reader.next()) {
        if (!reader.isStart()) continue;
        if (reader.localName() == "workbookPr") {
            if (reader.attribute("date1904", value)) date1904 = value == "1" || value == "true";
        } else if (reader.localName() == "sheet") {
            SheetEntry s;
            reader.attribute("name", s.name);
            reader.namespacedAttribute("id", s.relationshipId);
            sheets.push_back(std::move(s));
        }
    }
    if (reader.failed()) error = reader.error();
    return !reader.failed();
}

// Shared strings as slices of one text: a part full of tiny strings costs
// eight bytes a string, not a std::string each.
struct SharedStrings {
    std::string text;
    // Each slice is an offset into text and a length, both 32-bit.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> slices;
    // Has no bounds check: callers test i against slices.size() first, as makeCell does.
    std::string_view at(std::size_t i) const {
        return std::string_view(text).substr(slices[i].first, slices[i].second);
    }
};

// The text of an `si` or `is` element: its `t`, or the `t` of its rich-text
// runs; phonetic runs (`rPh`) are readings, not text.
bool readRichText(XlsxPartReader& reader, std::string& out) {
    out.clear();
    if (reader.isEmptyElement()) return true;
    const int start = reader.depth();
    // The text of each t is appended in order, so runs "Hel" and "lo" give "Hello". A t inside an
    // rPh is never reached, because the whole rPh subtree is skipped. Running out of nodes before
    // the closing tag fails the walk.
    bool more = reader.next();
    while (more) {
        if (reader.isEnd() && reader.depth() == start) return true;
        if (reader.isStart() && reader.localName() == "rPh") {
            // skip already lands on the following node, so the loop must not call next again.
            more = reader.skip();
            continue;
        }
        if (reader.isStart() && reader.localName() == "t") {
            std::string piece;
            if (!reader.readText(piece)) return false;
            out += piece;
        }
        more = reader.next();
    }
    if (!reader.failed()) reader.fail("an element ends with the document");
    return false;
}

bool readSharedStrings(XlsxPackage& package, const std::string& part, const XlsxLimits& limits, SharedStrings& strings,
                       std::string& error) {
    XlsxPartReader reader;
    if (!package.openPart(part, limits.maxPartBytes, reader, error)) return false;
    std::string piece;
    while (reader.next()) {
        if (!reader.isStart() || reader.localName() != "si") continue;
        if (!readRichText(reader, piece)) break;
        // The count is checked before the new string is added, so exactly maxSharedStrings strings
        // are accepted.
        if (strings.slices.size() >= limits.maxSharedStrings) {
            reader.fail("more than " + std::to_string(limits.maxSharedStrings) + " shared strings");
            break;
        }
        // Slices record the decoded text, so an index gives each string in its final form.
        const std::string decoded = decodeEscapes(piece);
        strings.slices.emplace_back(static_cast<std::uint32_t>(strings.text.size()),
                                    static_cast<std::uint32_t>(decoded.size()));
        strings.text += decoded;
        // Slices are 32-bit offsets: the text stays below 4 GiB whatever the cap.
        if (strings.text.size() > std::min<std::uint64_t>(limits.maxPartBytes, UINT32_MAX)) {
            reader.fail("the shared strings are larger than " + std::to_string(limits.maxPartBytes) + " bytes");
            break;
        }
    }
    if (reader.failed()) error = reader.error();
    return !reader.failed();
}

// For every cell format (a cell's "s" index): whether it shows a date.
bool readDateStyles(XlsxPackage& package, const std::string& part, const XlsxLimits& limits, std::vector<bool>& isDate,
                    std::string& error) {
    XlsxPartReader reader;
    if (!package.openPart(part, limits.maxPartBytes, reader, error)) return false;
    // Each format code is judged once, however many cell formats use it.
    std::unordered_map<int, bool> customIsDate;
    std::string id, code;
    // -1 means outside cellXfs. Only xf elements directly inside cellXfs count, so the n-th flag
    // pushed belongs to style index n, and xf entries elsewhere add nothing.
    int cellXfsDepth = -1;
    while (reader.next()) {
        // Checked before the start filter, because the closing tag of cellXfs is what ends the
        // section.
        if (reader.isEnd() && reader.depth() == cellXfsDepth) cellXfsDepth = -1;
        if (!reader.isStart()) continue;
        const std::string_view name = reader.localName();
        if (name == "numFmt") {
            std::uint64_t n = 0;
            reader.attribute("numFmtId", id);
            reader.attribute("formatCode", code);
            // Custom formats are recorded by id, and a numFmt whose id parseIndex refuses is
            // ignored.
            if (parseIndex(id, 1u << 20, n))
                customIsDate[static_cast<int>(n)] = isDateFormat(static_cast<int>(n), code);
        } else if (name == "cellXfs" && !reader.isEmptyElement()) {
            cellXfsDepth = reader.depth();
        } else if (name == "xf" && cellXfsDepth >= 0 && reader.depth() == cellXfsDepth + 1) {
            std::uint64_t n = 0;
            reader.attribute("numFmtId", id);
            // An xf without a usable numFmtId is looked up as format 0.
            const int fmt = parseIndex(id, 1u << 20, n) ? static_cast<int>(n) : 0;
            const auto custom = customIsDate.find(fmt);
            // A custom code overrides the built-in judgement of its id, but only for numFmt
            // elements already read by this point.
            isDate.push_back(custom != customIsDate.end() ? custom->second : isDateFormat(fmt, ""));
        }
    }
    if (reader.failed()) error = reader.error();
    return !reader.failed();
}

// What the sheet reading needs besides the sheet part.
struct SheetContext {
    // The pointers refer to objects that readWorkbookSheet owns and that outlive the SheetReader.
    const SharedStrings* strings;
    const std::vector<bool>* dateStyles;
    bool date1904;
    const XlsxLimits* limits;
};

// Turns a zero-based column into letters in bijective base 26: 0 gives A, 25 gives Z and 26 gives
// AA. For 26, n = 27 gives 'A', then n = 1 gives 'A'. The 64-bit counter keeps column + 1 from
// overflowing.
std::string columnName(std::uint32_t column) {
    std::string name;
    for (std::uint64_t n = std::uint64_t(column) + 1; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

// Both numbers are zero-based: row 2, column 1 gives B3.
std::string cellName(std::uint32_t row, std::uint32_t column) { return columnName(column) + std::to_string(row + 1); }

// Turns one `c` element's type, style and value into a cell. False (with the
// reason given to the reader) for a value its type cannot hold.
bool makeCell(XlsxPartReader& reader, const SheetContext& ctx, const std::string& name, const std::string& type,
              const std::string& style, const std::string& value, XlsxCell& cell) {
    // Each refusal fails the whole reader, with the cell's name in front of the reason.
    auto refuse = [&](const std::string& why) { return reader.fail("cell " + name + ": " + why); };
    if (type.empty() || type == "n") {
        if (!parseCellNumber(value, cell.number)) return refuse("\"" + value + "\" is no number");
        std::uint64_t s = 0;
        // A style counts as a date only when it is a valid index into the flags from
        // readDateStyles. A workbook without a styles part leaves that list empty, so none of its
        // numbers are dates.
        const bool dated = !style.empty() && parseIndex(style, ctx.dateStyles->size(), s) &&
                           s < ctx.dateStyles->size() && (*ctx.dateStyles)[s];
        cell.kind = dated ? XlsxCell::Kind::Date : XlsxCell::Kind::Number;
        // Only dated cells are shifted by kDate1904Offset; plain numbers are kept as written.
        if (dated && ctx.date1904) cell.number += kDate1904Offset;
    } else if (type == "s") {
        std::uint64_t index = 0;
        // The index must name an existing shared string, so a workbook without a shared strings
        // part refuses every s cell.
        if (!parseIndex(value, ctx.strings->slices.size(), index) || index >= ctx.strings->slices.size())
            return refuse("no shared string \"" + value + "\"");
        cell.kind = XlsxCell::Kind::Text;
        cell.text = std::string(ctx.strings->at(index));
    } else if (type == "str" || type == "inlineStr") {
        cell.kind = XlsxCell::Kind::Text;
        // Inline and formula strings are decoded here, while shared strings were decoded when they
        // were read.
        cell.text = decodeEscapes(value);
    } else if (type == "b") {
        cell.kind = XlsxCell::Kind::Boolean;
        if (value == "1" || value == "true")
            cell.number = 1;
        else if (value == "0" || value == "false")
            cell.number = 0;
        else
            return refuse("\"" + value + "\" is no boolean");
    } else if (type == "e") {
        // Error values are kept as written, without any check.
        cell.kind = XlsxCell::Kind::Error;
        cell.text = value;
    } else if (type == "d") {
        if (!isoDateToSerial(value, cell.number)) return refuse("\"" + value + "\" is no date");
        cell.kind = XlsxCell::Kind::Date;
    } else {
        return refuse("unknown cell type \"" + type + "\"");
    }
    return true;
}

// Reads one sheet part once. read walks the part, readCell and place gather cells and widen the
// used range, and build hands the result over. m_row and m_nextColumn carry the position used for
// rows and cells without an r attribute.
class SheetReader {
public:
    SheetReader(XlsxPartReader& reader, const SheetContext& ctx) : m_reader(reader), m_ctx(ctx) {}

    bool read(XlsxSheet& out) {
        const XlsxLimits& limits = *m_ctx.limits;
        int sheetDataDepth = -1;
        std::string value;
        while (m_reader.next()) {
            // Comes before the start filter, because the closing tag of sheetData ends cell
            // collection. Elements outside sheetData are ignored.
            if (m_reader.isEnd() && m_reader.depth() == sheetDataDepth) sheetDataDepth = -1;
            if (!m_reader.isStart()) continue;
            const std::string_view name = m_reader.localName();
            if (name == "sheetData") {
                if (!m_reader.isEmptyElement()) sheetDataDepth = m_reader.depth();
            } else if (sheetDataDepth < 0) {
                continue;
            } else if (name == "row") {
                // The cancel flag is polled once per row, so a stop takes effect at the next row
                // start.
                if (limits.cancel && limits.cancel->load()) return m_reader.fail("the read was stopped");
                std::uint64_t r = 0;
                if (m_reader.attribute("r", value)) {
                    // r is one-based, so 0 is refused and row "1" is stored as 0.
                    if (!parseIndex(value, limits.maxRows, r) || r == 0)
                        return m_reader.fail("row \"" + value + "\" out of range");
                    m_row = static_cast<std::uint32_t>(r - 1);
                } else {
                    // Without r, the row follows the last one seen, or is row 0 when it is the
                    // first.
                    m_row = m_rowSeen ? m_row + 1 : 0;
                    if (m_row >= limits.maxRows)
                        return m_reader.fail("more than " + std::to_string(limits.maxRows) + " rows");
                }
                m_rowSeen = true;
                // Each row starts its cells without r at column A.
                m_nextColumn = 0;
            } else if (name == "c") {
                if (!readCell()) return false;
            }
        }
        if (m_reader.failed()) return false;
        build(out);
        return true;
    }

private:
    bool readCell() {
        const XlsxLimits& limits = *m_ctx.limits;
        std::string ref, type, style;
        // A cell that comes before any row element is taken as row 0.
        std::uint32_t row = m_rowSeen ? m_row : 0, column = m_nextColumn;
        if (m_reader.attribute("r", ref)) {
            // An explicit reference sets both row and column, even when its row differs from the
            // enclosing row's.
            if (!parseCellReference(ref, limits.maxColumns, limits.maxRows, column, row))
                return m_reader.fail("cell reference \"" + ref + "\" out of range");
        } else if (column >= limits.maxColumns) {
            return m_reader.fail("more than " + std::to_string(limits.maxColumns) + " columns");
        }
        // The next cell without r goes just to the right of this one: after C5 comes D5.
        m_nextColumn = column + 1;
        m_reader.attribute("t", type);
        m_reader.attribute("s", style);

        bool hasValue = false;
        std::string value;
        // Only v and is supply a value. Both reading functions clear value first, so when both
        // appear, the last one read wins.
        if (!m_reader.isEmptyElement()) {
            const int depth = m_reader.depth();
            bool more = m_reader.next();
            while (more && !(m_reader.isEnd() && m_reader.depth() == depth)) {
                if (m_reader.isStart() && m_reader.localName() == "v") {
                    if (!m_reader.readText(value)) return false;
                    hasValue = true;
                } else if (m_reader.isStart() && m_reader.localName() == "is") {
                    if (!readRichText(m_reader, value)) return false;
                    hasValue = true;
                } else if (m_reader.isStart() && !m_reader.isEmptyElement()) {
                    more = m_reader.skip();  // a formula and whatever else: not the value
                    continue;
                }
                more = m_reader.next();
            }
            // Running out of nodes inside the c element fails the read, whether the parse ended
            // normally or broke.
            if (!more) {
                if (!m_reader.failed()) m_reader.fail("an element ends with the document");
                return false;
            }
        }
        // A cell with only a style or a formula and no cached value holds
        // nothing; neither does an empty number.
        if (!hasValue || (value.empty() && (type.empty() || type == "n"))) return true;
        XlsxCell cell;
        if (!makeCell(m_reader, m_ctx, cellName(row, column), type, style, value, cell)) return false;
        return place(row, column, std::move(cell));
    }

    // Widens the used range before checking limits, so the area test uses the bounding box and not
    // the count. Cells at A1 and J100 alone span 100 × 10 = 1000 cells and fail when maxCells is
    // below that.
    bool place(std::uint32_t row, std::uint32_t column, XlsxCell&& cell) {
        const XlsxLimits& limits = *m_ctx.limits;
        // The first cell sets all four edges; later cells only widen them.
        if (m_cells.empty()) {
            m_top = m_bottom = row;
            m_left = m_right = column;
        }
        m_top = std::min(m_top, row);
        m_bottom = std::max(m_bottom, row);
        m_left = std::min(m_left, column);
        m_right = std::max(m_right, column);
        // 64-bit arithmetic keeps the product from overflowing even for a range spanning the whole
        // 32-bit index space.
        const std::uint64_t area = (std::uint64_t(m_bottom) - m_top + 1) * (std::uint64_t(m_right) - m_left + 1);
        if (area > limits.maxCells)
            return m_reader.fail("the used range " + cellName(m_top, m_left) + ":" + cellName(m_bottom, m_right) +
                                 " holds more than " + std::to_string(limits.maxCells) + " cells");
        // A cell written again and again stays within the range but not in count.
        if (m_cells.size() >= limits.maxCells)
            return m_reader.fail("more than " + std::to_string(limits.maxCells) + " cells");
        // Text bytes are summed over every write, including cells that a later rewrite replaces.
        m_textBytes += cell.text.size();
        if (m_textBytes > limits.maxTextBytes)
            return m_reader.fail("the cell texts are larger than " + std::to_string(limits.maxTextBytes) + " bytes");
        m_cells.push_back({row, column, std::move(cell)});
        return true;
    }

    // Sorted by place; of a cell written twice the later value stays.
    void build(XlsxSheet& out) {
        out = XlsxSheet{};
        if (m_cells.empty()) return;
        // stable_sort keeps the writes to one place in reading order, so the last of each run is
        // the later value.
        std::stable_sort(m_cells.begin(), m_cells.end(), [](const XlsxSheet::Placed& a, const XlsxSheet::Placed& b) {
            return std::pair(a.row, a.column) < std::pair(b.row, b.column);
        });
        std::size_t kept = 0;
        // Keeps an element only when the next one sits at another place, compacting in place. B2
        // written twice, then C2, leaves the second B2 and C2.
        for (std::size_t i = 0; i < m_cells.size(); ++i) {
            const bool last = i + 1 == m_cells.size() || m_cells[i + 1].row != m_cells[i].row ||
                              m_cells[i + 1].column != m_cells[i].column;
            if (!last) continue;
            if (kept != i) m_cells[kept] = std::move(m_cells[i]);
            ++kept;
        }
        m_cells.resize(kept);
        out.cells = std::move(m_cells);
        // The range can include the places of values that a rewrite replaced, since every write
        // widened it.
        out.top = m_top;
        out.bottom = m_bottom;
        out.left = m_left;
        out.right = m_right;
    }

    // Held by reference: the part reader and the context must outlive the SheetReader, as they do
    // in readWorkbookSheet.
    XlsxPartReader& m_reader;
    const SheetContext& m_ctx;
    std::uint32_t m_row = 0, m_nextColumn = 0;
    bool m_rowSeen = false;
    std::uint32_t m_top = 0, m_bottom = 0, m_left = 0, m_right = 0;
    std::uint64_t m_textBytes = 0;
    std::vector<XlsxSheet::Placed> m_cells;
};

bool readWorkbookSheet(XlsxPackage& package, const std::string& sheetName, XlsxSheet& out, std::string& error,
                       const XlsxLimits& limits) {
    std::string workbookPart;
    if (!findWorkbookPart(package, limits, workbookPart, error)) return false;
    std::vector<SheetEntry> sheets;
    bool date1904 = false;
    if (!readWorkbook(package, workbookPart, limits, sheets, date1904, error)) return false;

    // An exact name wins, and a case-blind match is taken only when there is none. Among
    // duplicates, the exact pass keeps the last and the case-blind pass keeps the first.
    const SheetEntry* chosen = nullptr;
    for (const SheetEntry& s : sheets)
        if (s.name == sheetName) chosen = &s;
    for (const SheetEntry& s : sheets)
        if (!chosen && equalsIgnoringAsciiCase(s.name, sheetName)) chosen = &s;
    if (!chosen) {
        error = "the workbook has no sheet named \"" + sheetName + "\"";
        return false;
    }

    std::vector<Relationship> rels;
    if (!readRelationships(package, workbookPart, limits, rels, error)) return false;
    const Relationship* sheetRel = nullptr;
    // The last internal relationship with the sheet's id is used.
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
    const std::string sheetPart = resolvePartName(workbookPart, sheetRel->target);
    if (sheetPart.empty() || !package.has(sheetPart)) {
        error = "the workbook has no part " + (sheetPart.empty() ? sheetRel->target : sheetPart) + " for sheet \"" +
                sheetName + "\"";
        return false;
    }

    SharedStrings strings;
    // Shared strings and styles are optional: a missing relationship or part leaves them empty. A
    // part that is present but malformed still fails the read.
    if (const Relationship* r = findByType(rels, "/sharedStrings")) {
        const std::string part = resolvePartName(workbookPart, r->target);
        if (package.has(part) && !readSharedStrings(package, part, limits, strings, error)) return false;
    }
    std::vector<bool> dateStyles;
    if (const Relationship* r = findByType(rels, "/styles")) {
        const std::string part = resolvePartName(workbookPart, r->target);
        if (package.has(part) && !readDateStyles(package, part, limits, dateStyles, error)) return false;
    }

    XlsxPartReader reader;
    if (!package.openPart(sheetPart, limits.maxPartBytes, reader, error)) return false;
    const SheetContext ctx{&strings, &dateStyles, date1904, &limits};
    SheetReader sheet(reader, ctx);
    // On failure the partly built sheet is cleared and the parser's reason is returned.
    if (!sheet.read(out)) {
        error = reader.error();
        out = XlsxSheet{};
        return false;
    }
    return true;
}

}  // namespace

// Binary search finds the row's first cell, then a linear walk finds its end, and a row without
// cells gives an empty range. The pointers stay valid only while cells is unchanged.
std::pair<const XlsxSheet::Placed*, const XlsxSheet::Placed*> XlsxSheet::row(std::uint32_t sheetRow) const {
    const auto first = std::lower_bound(cells.begin(), cells.end(), sheetRow,
                                        [](const Placed& p, std::uint32_t r) { return p.row < r; });
    auto end = first;
    while (end != cells.end() && end->row == sheetRow) ++end;
    return {cells.data() + (first - cells.begin()), cells.data() + (end - cells.begin())};
}

// r and c count from the used range's top-left corner, so at(0,0) on a range starting at B2 is
// cell B2. A place with no cell returns one shared empty cell.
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
    // Cleared first, so a failure to open leaves an empty sheet.
    out = XlsxSheet{};
    XlsxPackage package;
    if (!package.openFile(path, error)) return false;
    return readWorkbookSheet(package, sheetName, out, error, limits);
}

bool readXlsxSheet(const std::string& path, const std::string& sheetName, XlsxSheet& out, std::string& error) {
    // Uses the default limits.
    return readXlsxSheet(path, sheetName, out, error, XlsxLimits{});
}

bool readXlsxSheetFromMemory(std::string_view bytes, const std::string& sheetName, XlsxSheet& out, std::string& error,
                             const XlsxLimits& limits) {
    // The package lives only for this call, so the bytes need to last only until it returns.
    out = XlsxSheet{};
    XlsxPackage package;
    if (!package.openMemory(bytes, error)) return false;
    return readWorkbookSheet(package, sheetName, out, error, limits);
}

}  // namespace feedreader
