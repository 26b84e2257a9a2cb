#pragma once
// The small texts inside a worksheet: cell references, numbers, escaped
// characters, ISO dates and number formats that show dates.

#include <cstdint>
#include <string>
#include <string_view>

namespace feedreader {

// "B3" -> column 1, row 2 (both from 0). False for anything else, or for a
// column past `maxColumns` or a row past `maxRows`.
bool parseCellReference(std::string_view ref, std::uint32_t maxColumns, std::uint32_t maxRows, std::uint32_t& column,
                        std::uint32_t& row);

// A decimal number as a cell stores it ("1", "-2.5", "1E-3"), blanks around
// it allowed; false for anything else or a value that is not finite.
bool parseCellNumber(std::string_view text, double& value);

// A whole number from 0 up to `max` ("17"); false otherwise.
bool parseIndex(std::string_view text, std::uint64_t max, std::uint64_t& value);

// Characters written as "_xHHHH_" (UTF-16 code units, as the format escapes
// control characters) turned back into UTF-8; "_x005F_" is the underscore.
std::string decodeEscapes(std::string_view text);

// "2024-03-01" or "2024-03-01T12:30:00" as a serial day number of the 1900
// system (1900-01-01 is 1, with its phantom 29 February). False when the text
// is no such date.
bool isoDateToSerial(std::string_view text, double& serial);

// True for a number format that shows a date or a time: the built-in ids
// 14-22 and 45-47, or a format code with a date/time letter outside quotes,
// brackets and escapes (an elapsed-time bracket such as "[h]" counts).
bool isDateFormat(int numFmtId, std::string_view formatCode);

// Days between the 1904 and the 1900 date systems' day zero.
inline constexpr double kDate1904Offset = 1462;

}  // namespace feedreader
