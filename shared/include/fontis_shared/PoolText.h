#pragma once
// Pool command text that the system writes itself from outside data: a field
// name goes in only when it is a name a path can hold, so no name can end the
// statement, start another or turn into a value.

#include <optional>
#include <string>
#include <string_view>

namespace fontis {

// A path of field names: no blanks, control characters, quotes, braces, ';',
// '=' or ','; at most the longest path the resolver takes.
bool isPoolPathName(std::string_view name);

// "name=value;" for a plain number text; nothing when the name is no path.
std::optional<std::string> numberAssignment(std::string_view name, double value);

}  // namespace fontis
