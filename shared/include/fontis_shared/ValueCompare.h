#pragma once
// Comparisons of field values that the condition and action-table plug-ins
// share.

namespace fontis {

// Byte-wise comparison as unsigned characters (-1, 0 or 1); when one text is
// one character longer and that character is a line feed, only the common
// length counts. Null counts as "".
int compareText(const char* a, const char* b);

// True when the whole text is one number (blanks around it allowed); an empty
// text is none.
bool readCompleteNumber(const char* text, float& out);

}  // namespace fontis
