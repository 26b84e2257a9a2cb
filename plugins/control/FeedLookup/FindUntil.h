#pragma once
// "Find Until": among keys read as numbers, the position of the largest one
// not above the value, starting from position 0 whatever its key.

#include <functional>

namespace feedlookup {

// key(i) gives the text of position i (0 to count - 1). -1 when count is 0.
int findUntil(int count, const std::function<const char*(int)>& key, const char* value);

// The position a value names: a whole number (blanks around it allowed) from
// 0 to count - 1; -1 for any other value ("seven", "x2", "2.5", empty, negative).
int positionOf(const char* value, int count);

}  // namespace feedlookup
