// Items and ranges of the command language: "a, ""b,c"", d" and "0-2,5".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fontis_text {

// Walks the ","-separated items of a value. The first call always yields an
// item (possibly empty); later calls yield one while text remains after a ",".
class ItemReader {
public:
    explicit ItemReader(std::string_view text) : m_rest(text) {}
    bool hasMore() const { return !m_done; }
    std::string next();

private:
    std::string_view m_rest;
    bool m_done = false;
};

// One piece of a range: a single index (to == from) or from-to.
struct RangePiece {
    long long from = 0;
    long long to = 0;
    bool single = true;
};

// Pieces of a range text such as "0-2,5]"; stops at the first piece that does
// not start with a digit. Numbers beyond INT_MAX saturate to INT_MAX, so they
// name no element rather than wrapping negative.
std::vector<RangePiece> parseRange(std::string_view range);

// Items of a list split at "," outside braces and quoted stretches.
std::vector<std::string_view> splitListItems(std::string_view text);

// The text after the first "{" of `value` (npos-safe: empty optional without "{").
std::optional<std::string_view> afterFirstBrace(std::string_view value);
// The text between the first "{" and its matching "}" (to the end when unbalanced).
std::optional<std::string_view> insideFirstBraces(std::string_view value);

}  // namespace fontis_text
