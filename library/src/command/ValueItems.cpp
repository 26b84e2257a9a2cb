/*
 * Splits command-language values into comma-separated items, numeric range pieces and
 * brace-delimited stretches. ItemReader keeps the unread tail in m_rest and a done flag, so each
 * next() consumes one item and the flag stops the walk after the last one. The free functions keep
 * no state and return views into their argument, so the caller must keep that text alive while it
 * uses them.
 */
#include "command/ValueItems.h"

#include <climits>

#include "command/TextScan.h"

namespace fontis_text {

// An item that starts with two quotes (after white space) runs to the next pair of quotes not
// followed by a third; any other item runs to the next comma. For `a, ""b,c"", d` the calls yield
// "a", "b,c" and " d". Once done, next() returns an empty string.
std::string ItemReader::next()
{
    if (m_done) return std::string();
    std::string_view s = m_rest;
    std::string_view lead = skipWhite(s);
    if (lead.size() >= 2 && lead[0] == '"' && lead[1] == '"') {
        // Quoted: up to the next "" that is not followed by a third quote.
        std::string_view body = lead.substr(2);
        size_t close = std::string_view::npos;
        for (size_t i = 0; i + 1 < body.size(); ++i) {
            // The third-quote test makes a run of three quotes close on its last two, so `""x"""`
            // yields the item `x"`.
            if (body[i] == '"' && body[i + 1] == '"' && !(i + 2 < body.size() && body[i + 2] == '"')) {
                close = i;
                break;
            }
        }
        // An opening pair with no closing pair makes everything after it the last item.
        if (close == std::string_view::npos) {
            m_done = true;
            m_rest = {};
            return std::string(body);
        }
        std::string item(body.substr(0, close));
        std::string_view after = body.substr(close + 2);
        // Text between the closing quotes and the next comma is dropped.
        const size_t comma = after.find(',');
        if (comma == std::string_view::npos) {
            m_done = true;
            m_rest = {};
        } else {
            m_rest = after.substr(comma + 1);
        }
        return item;
    }
    // Unquoted items are cut from s, not lead, so their leading white space stays in the item.
    const size_t comma = s.find(',');
    if (comma == std::string_view::npos) {
        m_done = true;
        m_rest = {};
        return std::string(s);
    }
    m_rest = s.substr(comma + 1);
    return std::string(s.substr(0, comma));
}

namespace {

// Reads white space then digits; -1 when no digit follows.
long long readNumber(std::string_view& s)
{
    s = skipWhite(s);
    if (s.empty() || s.front() < '0' || s.front() > '9') return -1;
    long long n = 0;
    while (!s.empty() && s.front() >= '0' && s.front() <= '9') {
        n = n * 10 + (s.front() - '0');
        // Clamping at each digit keeps n at most INT_MAX, so n * 10 + 9 cannot overflow long long
        // however many digits follow.
        if (n > INT_MAX) n = INT_MAX;
        s.remove_prefix(1);
    }
    return n;
}

}  // namespace

// Each piece runs to the next comma and is split at its first dash: "0-2,5" gives {0,2,false} and
// {5,5,true}. "3-x" gives {3,3,true} because no number follows the dash. "1,,2" gives only {1},
// and empty text gives no pieces. Digits are read only up to the first non-digit, so "5]" reads 5.
std::vector<RangePiece> parseRange(std::string_view range)
{
    std::vector<RangePiece> out;
    while (true) {
        const size_t comma = range.find(',');
        std::string_view piece = range.substr(0, comma);
        RangePiece p;
        const size_t dash = piece.find('-');
        std::string_view a = piece.substr(0, dash);
        p.from = readNumber(a);
        if (p.from < 0) break;
        p.to = p.from;
        if (dash != std::string_view::npos) {
            std::string_view b = piece.substr(dash + 1);
            const long long to = readNumber(b);
            if (to >= 0) {
                p.to = to;
                p.single = false;
            }
        }
        out.push_back(p);
        if (comma == std::string_view::npos) break;
        range.remove_prefix(comma + 1);
    }
    return out;
}

// At least one item is always returned: empty text gives one empty view, and a trailing comma
// gives a trailing empty item. The split points come from findOutside.
std::vector<std::string_view> splitListItems(std::string_view text)
{
    std::vector<std::string_view> out;
    while (true) {
        const size_t p = findOutside(text, ',');
        out.push_back(text.substr(0, p));
        if (p == std::string_view::npos) break;
        text.remove_prefix(p + 1);
    }
    return out;
}

std::optional<std::string_view> afterFirstBrace(std::string_view value)
{
    const size_t open = value.find('{');
    if (open == std::string_view::npos) return std::nullopt;
    return value.substr(open + 1);
}

std::optional<std::string_view> insideFirstBraces(std::string_view value)
{
    const size_t open = value.find('{');
    if (open == std::string_view::npos) return std::nullopt;
    const size_t close = findMatchingBrace(value, open);
    // When findMatchingBrace reports npos, everything after the "{" is returned.
    if (close == std::string_view::npos) return value.substr(open + 1);
    return value.substr(open + 1, close - open - 1);
}

}  // namespace fontis_text
