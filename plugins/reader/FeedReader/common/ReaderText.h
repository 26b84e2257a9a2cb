#pragma once
// How the readers turn source values into the bytes of an answer: texts a
// source delivers in UTF-16 by the ENCODING the instance sent, and numbers in
// the shortest form that reads back the same.

#include <cstdint>
#include <string>
#include <string_view>

namespace feedreader {

// ENCODING 2 is ISO-8859-1 (a character beyond it becomes '?'); 0, 1 and any
// other value give UTF-8, the system's own code page here.
std::string toReaderText(std::u16string_view text, std::int32_t encoding = 0);
// The same for a UTF-8 text (what the XML library hands out).
std::string utf8ToReaderText(std::string_view text, std::int32_t encoding);

// Integers exactly, other numbers in their shortest round-trip form; a
// float keeps its own shortest form (0.1f gives "0.1"). Not-a-number and the
// infinities give "nan", "inf" and "-inf".
std::string numberText(double value);
// Appends numberText(value).
void appendNumberText(double value, std::string& out);
std::string numberText(float value);

// A decimal as a database writes it ("-12.50", "99999999999999999999"): a
// whole number keeps every digit, any other number is read as a double and
// written as numberText does ("NaN" and "Infinity" too); any other text is
// kept.
std::string decimalText(std::string_view text);

// ASCII letters compared case-blind (connection-string keys, column and sheet
// names).
bool equalNoCase(std::string_view a, std::string_view b);

}  // namespace feedreader
