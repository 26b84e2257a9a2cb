#pragma once
// Splits a text in place at a separator text.

namespace fontis {

// Cuts `text` at every occurrence of `separator` (the separator bytes become
// NULs) into at most `maxParts` parts stored in `parts`, which must hold
// `maxParts` pointers. An empty part (two separators in a row, or a leading
// separator) is stored as nullptr. A separator at the very end adds no empty
// part. Returns the number of parts. A null or empty separator leaves the
// text whole (one part, none for an empty text).
int splitFieldsByText(char* text, char** parts, int maxParts, const char* separator);

}  // namespace fontis
