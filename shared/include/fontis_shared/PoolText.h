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

// One field name (a single step of a path, or a key inside brackets): a path
// name without '/', '[', ']', '*' or ':', so it cannot reach another field,
// open a range or broadcast.
bool isPoolFieldName(std::string_view name);

// Appends the text as a quoted value: two double quotes, the text, two double
// quotes. The pool opens and closes a quoted stretch with a pair of double
// quotes, so a double quote of the text that touches another one (or either
// end, where it would touch the enclosing pair) becomes an apostrophe; no
// content can end the stretch early.
void appendQuotedValue(std::string& out, std::string_view text);

}  // namespace fontis
