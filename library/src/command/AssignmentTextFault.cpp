// The look of an assignment text, read with the language's own lexical rules:
// braces nest outside quoted stretches, a pair of double quotes opens or closes
// a quoted stretch, ";" ends a statement outside both.
#include <string>
#include <string_view>

#include "fontis/CommandDiagnostics.h"
#include "fontis/ShownText.h"

namespace {

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view skipWhite(std::string_view s) {
    while (!s.empty() && isWhite(s.front())) s.remove_prefix(1);
    return s;
}

std::string shown(std::string_view s) { return "\"" + fontis::shownText(s, 60) + "\""; }

// What is wrong with one top-level statement; empty when nothing.
std::string statementFault(std::string_view statement) {
    statement = skipWhite(statement);
    if (statement.empty()) return {};
    const std::size_t eq = statement.find('=');
    if (eq == std::string_view::npos) return "statement " + shown(statement) + " has no \"=\"";
    const std::string_view value = skipWhite(statement.substr(eq + 1));
    if (!value.empty() && value.front() == '=')
        return "the value of statement " + shown(statement) + " starts with \"=\"";
    if (!value.empty() && value.front() == '"' && (value.size() < 2 || value[1] != '"'))
        return "the value of statement " + shown(statement) +
               " starts with a lone double quote (quoted text goes between pairs of double quotes)";
    return {};
}

}  // namespace

namespace fontis {

std::string assignmentTextFault(std::string_view text) {
    int depth = 0;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
            quoted = !quoted;
            ++i;
            continue;
        }
        if (quoted) continue;
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (depth == 0) return "a \"}\" at offset " + std::to_string(i) + " closes no \"{\"";
            --depth;
        } else if (c == ';' && depth == 0) {
            if (std::string fault = statementFault(text.substr(start, i - start)); !fault.empty()) return fault;
            start = i + 1;
        }
    }
    if (quoted) return "a quoted stretch (opened by a pair of double quotes) is not closed";
    if (depth > 0) return "a \"{\" is not closed";
    return statementFault(text.substr(start));
}

}  // namespace fontis
