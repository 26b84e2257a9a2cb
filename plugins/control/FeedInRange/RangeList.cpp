/*
 * Parses range statements such as "[0, 10) = low;" and finds the first entry that holds a value.
 * Comment lines are removed first. The text is then split at each ';', and each statement is read
 * from its last bracket, comma and '='. findRange tests bounds as open or closed according to the
 * brackets.
 */
#include "RangeList.h"

#include <cstdlib>
#include <string_view>

namespace feedinrange {

namespace {

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The text without its comment lines (each removed with its line feed).
std::string withoutComments(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        end = end == std::string_view::npos ? text.size() : end + 1;
        const std::string_view line = text.substr(pos, end - pos);
        std::size_t k = 0;
        while (k < line.size() && isWhite(line[k]) && line[k] != '\n') ++k;
        // A line whose first non-blank character is '#' is dropped. Lines of blanks only are kept.
        if (k >= line.size() || line[k] != '#') out.append(line);
        pos = end;
    }
    return out;
}

RangeEntry parseStatement(std::string_view s) {
    RangeEntry e;
    // Positions are the last of each. For "[0, 10) = low": open 0, close 6, comma 2, equals 8.
    const std::size_t open = s.find_last_of("([");
    const std::size_t close = s.find_last_of(")]");
    const std::size_t comma = s.rfind(',');
    const std::size_t equals = s.rfind('=');
    // A statement missing any of the four gives a default entry, and findRange skips it.
    if (open == std::string_view::npos || close == std::string_view::npos || comma == std::string_view::npos ||
        equals == std::string_view::npos)
        return e;
    // The statement is at most kMaxStatement characters: a terminated copy.
    const std::string copy(s);
    e.leftInclusive = copy[open] == '[';
    e.rightInclusive = copy[close] == ']';
    // strtof skips leading blanks and stops at the comma, so the example reads 0 for left and 10
    // for right.
    e.left = std::strtof(copy.c_str() + open + 1, nullptr);
    e.right = std::strtof(copy.c_str() + comma + 1, nullptr);
    std::size_t t = equals + 1;
    while (t < copy.size() && (copy[t] == ' ' || copy[t] == '\t')) ++t;
    e.text = copy.substr(t);
    e.hasText = true;
    return e;
}

}  // namespace

ParsedRanges parseRanges(const char* text) {
    ParsedRanges out;
    if (text == nullptr) return out;
    const std::string clean = withoutComments(text);
    std::size_t pos = 0;
    for (;;) {
        const std::size_t semi = clean.find(';', pos);
        if (semi == std::string::npos) break;  // a last statement without ';' is not one
        const std::string_view statement = std::string_view(clean).substr(pos, semi - pos);
        pos = semi + 1;
        // An over-long statement still takes a slot, as an empty entry.
        if (statement.size() > kMaxStatement) {
            ++out.tooLong;
            out.entries.emplace_back();
            continue;
        }
        out.entries.push_back(parseStatement(statement));
    }
    return out;
}

const RangeEntry* findRange(const std::vector<RangeEntry>& entries, float v) {
    for (const RangeEntry& e : entries) {
        if (!e.hasText) continue;
        // [0,10) holds 0 and 9.5 but not 10, so 10 goes to a later entry that includes it.
        if ((e.left < v && v < e.right) || (v == e.left && e.leftInclusive) || (v == e.right && e.rightInclusive))
            return &e;
    }
    return nullptr;
}

}  // namespace feedinrange
