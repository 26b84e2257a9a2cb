#include "SqlStatement.h"

#include <cctype>

namespace feedreader {

namespace {

bool isIdentifierChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           u >= 0x80;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The index after a quoted stretch that opens at `at`: a doubled quote stands
// for itself, and with escapes a backslash takes the next character along.
std::size_t afterQuoted(std::string_view s, std::size_t at, bool escapes) {
    const char quote = s[at];
    std::size_t i = at + 1;
    while (i < s.size()) {
        if (escapes && s[i] == '\\') {
            i += 2;
        } else if (s[i] == quote) {
            if (i + 1 < s.size() && s[i + 1] == quote)
                i += 2;
            else
                return i + 1;
        } else {
            ++i;
        }
    }
    return s.size();
}

// A dollar quote ("$$" or "$tag$") opening at `at`: the index after its
// closing tag (the end when there is none), or `at` when none opens here.
std::size_t afterDollarQuoted(std::string_view s, std::size_t at) {
    if (at > 0 && isIdentifierChar(s[at - 1])) return at;  // "a$b", inside a name
    std::size_t end = at + 1;
    if (end < s.size() && s[end] >= '0' && s[end] <= '9') return at;  // "$1", a parameter
    while (end < s.size() && s[end] != '$' && isIdentifierChar(s[end])) ++end;
    if (end >= s.size() || s[end] != '$') return at;
    const std::string_view tag = s.substr(at, end - at + 1);
    const std::size_t close = s.find(tag, end + 1);
    return close == std::string_view::npos ? s.size() : close + tag.size();
}

// The index after a comment opening at `at` ("--" to the line's end, or
// "/*" to its matching "*/": these nest in PostgreSQL, not in SQLite).
std::size_t afterComment(std::string_view s, std::size_t at, bool nested = true) {
    if (s[at] == '-') {
        const std::size_t line = s.find('\n', at);
        return line == std::string_view::npos ? s.size() : line + 1;
    }
    if (!nested) {
        const std::size_t close = s.find("*/", at + 2);
        return close == std::string_view::npos ? s.size() : close + 2;
    }
    int depth = 0;
    std::size_t i = at;
    while (i + 1 < s.size()) {
        if (s[i] == '/' && s[i + 1] == '*') {
            ++depth;
            i += 2;
        } else if (s[i] == '*' && s[i + 1] == '/') {
            i += 2;
            if (--depth == 0) return i;
        } else {
            ++i;
        }
    }
    return s.size();
}

bool singleStatement(std::string_view s, bool standardStrings) {
    bool ended = false;  // a ';' has ended the first statement
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        const char next = i + 1 < s.size() ? s[i + 1] : '\0';
        if ((c == '-' && next == '-') || (c == '/' && next == '*')) {
            i = afterComment(s, i);
        } else if (isBlank(c) || c == ';') {
            ended = ended || c == ';';
            ++i;
        } else if (ended) {
            return false;
        } else if (c == '\'') {
            // E'...' takes backslash escapes whatever the server's setting.
            const bool escapeString =
                i > 0 && (s[i - 1] == 'E' || s[i - 1] == 'e') && (i < 2 || !isIdentifierChar(s[i - 2]));
            i = afterQuoted(s, i, escapeString || !standardStrings);
        } else if (c == '"') {
            i = afterQuoted(s, i, false);
        } else if (c == '$') {
            const std::size_t after = afterDollarQuoted(s, i);
            i = after == i ? i + 1 : after;
        } else {
            ++i;
        }
    }
    return true;
}

}  // namespace

bool isSinglePostgresStatement(std::string_view sql) {
    return singleStatement(sql, true) && singleStatement(sql, false);
}

}  // namespace feedreader
