#pragma once
// "Find Until": among keys read as numbers, the position of the largest one
// not above the value, starting from position 0 whatever its key.

#include <functional>

namespace feedlookup {

// key(i) gives the text of position i (0 to count - 1). -1 when count is 0.
int findUntil(int count, const std::function<const char*(int)>& key, const char* value);

// A position read from a value (atoi), or -1 when it is not below count
// (negative positions included).
int positionOf(const char* value, int count);

}  // namespace feedlookup
