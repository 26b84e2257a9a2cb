#pragma once
// Pool command text that the system writes itself from values it did not
// write (parameters, pool paths, data). Names are kept to what a path can
// hold and values are quoted, so that no content can end a statement, start
// another one or reach another field.

#include <string>
#include <string_view>

namespace fontis {

// True when `path` can stand as the left side of an assignment: not empty,
// at most kMaxPathLength bytes, no control character, none of the characters
// that end or reshape a statement (; = " { } ,), and not a comment ('#').
bool isAssignablePath(std::string_view path);

// True when `value` can be quoted: it holds no two double quotes in a row
// and neither starts nor ends with one (each would run into the quotes
// around it and move the end of the quoted stretch).
bool isQuotableValue(std::string_view value);

// Appends the statement `path=""value"";` to out. False, with out untouched,
// when the path or the value is refused.
bool appendAssignment(std::string& out, std::string_view path, std::string_view value);

}  // namespace fontis
