#pragma once
// One sheet of an xlsx workbook (a zip of XML parts) read into a grid of
// typed cells. The workbook comes from outside, so every part is bounded in
// size while it is inflated, the grid is bounded in rows, columns and text,
// and the XML is parsed without network access, DTD loading or entity
// substitution. A file that is no workbook gives a reason, never a crash.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace feedreader {

struct XlsxCell {
    enum class Kind { Empty, Number, Text, Boolean, Date, Error };
    Kind kind = Kind::Empty;
    // Number, Boolean (0/1) and Date (the serial day number, 1900 system)
    double number = 0;
    // Text (UTF-8) and Error (e.g. "#DIV/0!")
    std::string text;
};

// The sheet's used range (first to last row and column that hold a value);
// row 0 is the header row; every row equally wide, missing cells Empty.
struct XlsxSheet {
    std::vector<std::vector<XlsxCell>> rows;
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
    // Set when the reader's worker stops: the sheet's rows are read no further.
    const std::atomic<bool>* cancel = nullptr;
};

// The same read over a workbook held in memory (tests, fuzzing) and with
// other limits.
bool readXlsxSheetFromMemory(std::string_view bytes, const std::string& sheetName, XlsxSheet& out, std::string& error,
                             const XlsxLimits& limits = {});
bool readXlsxSheet(const std::string& path, const std::string& sheetName, XlsxSheet& out, std::string& error,
                   const XlsxLimits& limits);

}  // namespace feedreader
