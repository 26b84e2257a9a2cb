#pragma once
// The range descriptions of FeedInRange: statements "( left, right ] = text;"
// ended by ';', '[' and ']' taking the edge into the range. Lines whose first
// character after white space is '#' are comments wherever they stand.

#include <string>
#include <vector>

namespace feedinrange {

struct RangeEntry {
    float left = 0, right = 0;
    bool leftInclusive = false, rightInclusive = false;
    bool hasText = false;  // false: the statement was incomplete and never matches
    std::string text;
};

// Longest statement read; longer ones make an entry that never matches.
inline constexpr std::size_t kMaxStatement = 127;

struct ParsedRanges {
    std::vector<RangeEntry> entries;
    int tooLong = 0;  // statements refused for their length
};

ParsedRanges parseRanges(const char* text);

// The first entry with text that holds v; null when none does.
const RangeEntry* findRange(const std::vector<RangeEntry>& entries, float v);

}  // namespace feedinrange
