#include "fontis_shared/PoolText.h"

#include <cstdio>

#include "fontis/Limits.h"

namespace fontis {

namespace {

// A character that ends or reshapes a statement, or (unquoted) a value.
bool breaksStatement(char c) {
    switch (c) {
        case ';':
        case '=':
        case ',':
        case '"':
        case '{':
        case '}':
            return true;
        default:
            return false;
    }
}

bool isControl(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c < 0x20 || c == 0x7F;
}

bool fitsPath(std::string_view name) {
    return !name.empty() && name.size() <= static_cast<std::size_t>(kMaxPathLength);
}

}  // namespace

bool isAssignablePath(std::string_view path) {
    if (!fitsPath(path)) return false;
    const std::size_t first = path.find_first_not_of(" \t");
    if (first == std::string_view::npos || path[first] == '#') return false;
    for (char c : path)
        if (isControl(c) || breaksStatement(c)) return false;
    return true;
}

bool isPoolPathName(std::string_view name) {
    if (!fitsPath(name)) return false;
    for (char c : name)
        if (isControl(c) || c == ' ' || c == '\'' || breaksStatement(c)) return false;
    return true;
}

bool isPoolFieldName(std::string_view name) {
    if (!isPoolPathName(name)) return false;
    for (char c : name)
        if (c == '/' || c == '[' || c == ']' || c == '*' || c == ':') return false;
    return true;
}

bool appendAssignment(std::string& out, std::string_view path, std::string_view value) {
    if (!isAssignablePath(path)) return false;
    out.append(path);
    out += '=';
    appendQuotedValue(out, value);
    out += ';';
    return true;
}

std::optional<std::string> numberAssignment(std::string_view name, double value) {
    if (!isPoolPathName(name)) return std::nullopt;
    char number[400];
    std::snprintf(number, sizeof number, "%f", value);
    std::string out(name);
    out += '=';
    out += number;
    out += ';';
    return out;
}

void appendQuotedValue(std::string& out, std::string_view text) {
    out += "\"\"";
    // Decided on the text as written, after NUL bytes are gone: a quote written
    // right after a kept quote would make a pair and end the stretch.
    bool afterQuote = false;
    for (const char c : text) {
        if (c == '\0') continue;
        const bool keep = c != '"' || !afterQuote;
        out += keep ? c : '\'';
        afterQuote = c == '"' && keep;
    }
    out += "\"\"";
}

}  // namespace fontis
