/*
 * Finds, without a parser, the most attributes any one start tag in XML or HTML text holds.
 * mostAttributesInOneTag walks from each '<', skipping comments, CDATA sections, processing
 * instructions and declarations whole, and hands each start tag to readStartTag, which counts
 * attribute names and steps over their values. In HTML the contents of script and style elements
 * are skipped up to their end tag. Counting stops once a count passes `stopAbove`, both within a
 * tag and over the text.
 */
#include "MarkupScan.h"

#include <algorithm>

#include "ReaderText.h"

namespace feedreader {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool startsWith(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.substr(at, prefix.size()) == prefix;
}

// The position after `terminator` at or after `from`; the end when none.
std::size_t after(std::string_view text, std::size_t from, std::string_view terminator) {
    const std::size_t at = text.find(terminator, from);
    return at == std::string_view::npos ? text.size() : at + terminator.size();
}

// The end of an HTML element's raw text: the start of "</name" in any case.
std::size_t rawTextEnd(std::string_view text, std::size_t from, std::string_view name) {
    // Each "</" is followed by a case-blind compare with the name, so "<style>a</STYLE>" ends at
    // the '<' of "</STYLE>".
    for (std::size_t at = text.find("</", from); at != std::string_view::npos; at = text.find("</", at + 2))
        if (equalNoCase(text.substr(at + 2, name.size()), name)) return at;
    return text.size();
}

struct Tag {
    std::string_view name;
    std::size_t attributes = 0;
    std::size_t end = 0;  // after the closing '>'
};

// The start tag at `at` (just after its '<'), its attributes counted up to
// one past `stopAbove`.
Tag readStartTag(std::string_view text, std::size_t at, std::size_t stopAbove) {
    Tag tag;
    std::size_t i = at;
    while (i < text.size() && !isSpace(text[i]) && text[i] != '/' && text[i] != '>') ++i;
    tag.name = text.substr(at, i - at);
    // Stops after counting stopAbove + 1 attributes; `end` then falls inside the tag, but the
    // caller stops scanning at that count too.
    while (i < text.size() && tag.attributes <= stopAbove) {
        while (i < text.size() && (isSpace(text[i]) || text[i] == '/')) ++i;
        if (i >= text.size() || text[i] == '>') break;
        const std::size_t nameStart = i;
        // A '/' ends a name only after its first character, so in "<br a/>" the name "a" stops at
        // the '/'.
        while (i < text.size() && !isSpace(text[i]) && text[i] != '=' && text[i] != '>' &&
               !(text[i] == '/' && i > nameStart))
            ++i;
        // This keeps the loop moving: in "<a =x>" the '=' is counted as one attribute.
        if (i == nameStart) ++i;  // a lone '=' is no name: step over it
        ++tag.attributes;
        while (i < text.size() && isSpace(text[i])) ++i;
        // An attribute without '=' has no value, as in "<input disabled>".
        if (i >= text.size() || text[i] != '=') continue;
        ++i;
        while (i < text.size() && isSpace(text[i])) ++i;
        if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
            const std::size_t close = text.find(text[i], i + 1);
            // An unclosed quote takes the rest of the text as its value.
            i = close == std::string_view::npos ? text.size() : close + 1;
        } else {
            while (i < text.size() && !isSpace(text[i]) && text[i] != '>') ++i;
        }
    }
    tag.end = i < text.size() ? i + 1 : text.size();
    return tag;
}

}  // namespace

std::size_t mostAttributesInOneTag(std::string_view text, bool html, std::size_t stopAbove) {
    std::size_t most = 0;
    std::size_t i = 0;
    while (most <= stopAbove && (i = text.find('<', i)) != std::string_view::npos) {
        if (startsWith(text, i, "<!--")) {
            i = after(text, i + 4, "-->");
        } else if (startsWith(text, i, "<![CDATA[")) {
            i = after(text, i + 9, "]]>");
        } else if (startsWith(text, i, "<?")) {
            // HTML ends a processing instruction at the first '>', XML only at "?>".
            i = after(text, i + 2, html ? ">" : "?>");
        } else if (startsWith(text, i, "<!")) {
            i = after(text, i + 2, ">");
        } else if (i + 1 < text.size() && text[i + 1] != '/' && !isSpace(text[i + 1]) && text[i + 1] != '<') {
            const Tag tag = readStartTag(text, i + 1, stopAbove);
            most = std::max(most, tag.attributes);
            i = tag.end;
            // Script and style text may hold '<' that is no tag, so it is skipped.
            if (html && (equalNoCase(tag.name, "script") || equalNoCase(tag.name, "style")))
                i = rawTextEnd(text, i, tag.name);
        } else {
            ++i;
        }
    }
    return most;
}

}  // namespace feedreader
