#pragma once
// Pool command text that the system writes itself from values it did not
// write (parameters, pool paths, data). Names are kept to what a path can
// hold and values are quoted, so that no content can end a statement, start
// another one or reach another field.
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

// A key of a keyed table as a statement carries it inside "table[...]": the
// text without the white space at its ends (no path names a key with it).
// Empty when no statement can carry the key: when nothing is left, or the key
// holds a control character or one of " ; = , { } [ ] / : (they end the
// statement, the list of keys or the path's segment). Blanks, apostrophes,
// dots and any other byte stay as they are.
std::string_view poolKey(std::string_view text);

// Appends "table[key]" with the key as poolKey gives it. False, with out
// untouched, when no statement can carry the key or the path would be longer
// than the resolver takes.
bool appendKeyedPath(std::string& out, std::string_view table, std::string_view key);

// Appends the text as a quoted value: two double quotes, the text, two double
// quotes. The pool opens and closes a quoted stretch with a pair of double
// quotes and reads its command text up to the first NUL, so the stretch carries
// every byte but two: a NUL byte is dropped, and a double quote that directly
// follows a kept one becomes an apostrophe (in a run of quotes every second one
// does: `a""b` is stored as `a"'b`), since two side by side would end the
// stretch. A quote at either end is kept: three in a row read as the pair and
// one character. So no content can end the stretch early, and every other
// text reaches the field exactly as it is.
void appendQuotedValue(std::string& out, std::string_view text);

// True when `path` can stand as the left side of an assignment: not empty,
// at most kMaxPathLength bytes, no control character, none of the characters
// that end or reshape a statement (; = " { } ,), and not a comment ('#').
bool isAssignablePath(std::string_view path);

// Appends the statement `path=""value"";` to out, the value quoted as
// appendQuotedValue does. False, with out untouched, when the path is refused.
bool appendAssignment(std::string& out, std::string_view path, std::string_view value);

}  // namespace fontis
