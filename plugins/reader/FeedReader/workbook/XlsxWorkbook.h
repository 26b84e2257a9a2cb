#pragma once
// One sheet of an xlsx workbook (a zip of XML parts) read into its typed
// cells. The workbook comes from outside, so every part is bounded in
// size while it is inflated, the grid is bounded in rows, columns and text,
// and the XML is parsed without network access, DTD loading or entity
// substitution, within the markup bounds of MarkupBound.h, which hold for the
// parts read for one sheet together as for one document. A file that is no
// workbook gives a reason, never a crash; the reading ends with the read it
// works for.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/ReadEnd.h"

namespace feedreader {

struct XlsxCell {
    enum class Kind { Empty, Number, Text, Boolean, Date, Error };
    Kind kind = Kind::Empty;
    // Number, Boolean (0/1) and Date (the serial day number, 1900 system)
    double number = 0;
    // Text (UTF-8) and Error (e.g. "#DIV/0!")
    std::string text;
};

// The cells of a sheet that hold a value, at their places in the sheet
// (row and column from 0: A1 is 0, 0), in row order and within a row in
// column order, each place once. The used range spans them (first to last
// row and column that hold a value); everything else in it is empty. Memory
// follows the cells the file holds, however far apart they lie.
struct XlsxSheet {
    struct Placed {
        std::uint32_t row = 0, column = 0;
        XlsxCell cell;
    };
    std::vector<Placed> cells;
    std::uint32_t top = 0, left = 0, bottom = 0, right = 0;  // the used range, when cells is not empty

    bool empty() const { return cells.empty(); }
    // The used range's size; 0 by 0 for a sheet without values.
    std::uint32_t rowCount() const { return empty() ? 0 : bottom - top + 1; }
    std::uint32_t columnCount() const { return empty() ? 0 : right - left + 1; }
    // The cells of one sheet row, in column order.
    std::pair<const Placed*, const Placed*> row(std::uint32_t sheetRow) const;
    // The cell at a place of the used range (row 0 is its first row); an empty
    // cell where the sheet holds none.
    const XlsxCell& at(std::uint32_t row, std::uint32_t column) const;
};

// Reads the sheet named `sheetName` (an exact name first, then one that
// differs only in ASCII case). False with the reason in `error` for a missing
// file, a file that is no workbook, a missing sheet or a malformed part.
bool readXlsxSheet(const std::string& path, const std::string& sheetName, XlsxSheet& out, std::string& error);

// The bounds a workbook is read within.
struct XlsxLimits {
    std::uint64_t maxPartBytes = 64u << 20;   // one inflated XML part
    std::uint32_t maxRows = 1048576;          // a cell reference's row
    std::uint32_t maxColumns = 16384;         // a cell reference's column (XFD)
    std::uint64_t maxCells = 4000000;         // the used range, rows x columns
    std::uint64_t maxTextBytes = 128u << 20;  // all cell texts of the sheet together
    std::uint32_t maxSharedStrings = 4000000;
    // The read the sheet is read for: once it ends (the worker's stop, its
    // deadline), no more of any part is parsed and no further row read.
    ReadEnd end;
};

// The same read over a workbook held in memory (tests, fuzzing) and with
// other limits.
bool readXlsxSheetFromMemory(std::string_view bytes, const std::string& sheetName, XlsxSheet& out, std::string& error,
                             const XlsxLimits& limits = {});
bool readXlsxSheet(const std::string& path, const std::string& sheetName, XlsxSheet& out, std::string& error,
                   const XlsxLimits& limits);

}  // namespace feedreader
