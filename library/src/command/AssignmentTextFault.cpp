// The look of an assignment text, read with the language's own lexical rules:
// braces nest outside quoted stretches, a pair of double quotes opens or closes
// a quoted stretch, ";" ends a statement outside both.
#include <string>
#include <string_view>

#include "fontis/CommandDiagnostics.h"
#include "fontisbase/SecretPolicy.h"
#include "fontisbase/ShownText.h"
#include "text/TextScan.h"

namespace {

using fontis_text::skipWhite;

// The statement's start: the console that shows it hides its secrets, so the
// secret that the cut ends is hidden here already.
std::string shown(std::string_view s) {
    return "\"" + fontis::shownText(fontis::hiddenFirst(s, 60), std::string::npos) + "\"";
}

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
    const fontis_text::TextShape shape = fontis_text::shapeOf(text);
    // Statements ended by ";" before a stray "}" are looked at first, in order.
    const std::string_view head = text.substr(0, shape.strayClose);
    std::string_view last;  // the statement no ";" ends
    for (std::string_view statement : fontis_text::splitOutsideAll(head, ';')) {
        if (statement.data() + statement.size() == head.data() + head.size()) {
            last = statement;
            break;
        }
        if (std::string fault = statementFault(statement); !fault.empty()) return fault;
    }
    if (shape.strayClose != std::string_view::npos)
        return "a \"}\" at offset " + std::to_string(shape.strayClose) + " closes no \"{\"";
    if (shape.quoteOpen) return "a quoted stretch (opened by a pair of double quotes) is not closed";
    if (shape.braceOpen) return "a \"{\" is not closed";
    return statementFault(last);
}

}  // namespace fontis
