#pragma once
// The pair of FeedActionTable that a value selects.

namespace feedactiontable {

// The first pair (0 to pairs - 1) whose value and action texts are both set
// and whose value matches: in numeric mode both are complete numbers equal as
// single-precision numbers, otherwise equal texts (a trailing line feed on
// one side tolerated). `pairs` when none matches: the default entry.
int findMatchingEntry(const char* const* values, const char* const* actions, int pairs, bool numeric,
                      const char* value);

}  // namespace feedactiontable
