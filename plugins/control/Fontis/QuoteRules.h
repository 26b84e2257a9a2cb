#pragma once
// The quote rules of the FT_COMMAND channel: shared-memory clients cannot
// easily write the command language's pair of double quotes, so they write
// apostrophes instead.
//   1. Walking from the start, two apostrophes in a row both become double
//      quotes; the walk goes on from the second (three apostrophes give two
//      double quotes and an apostrophe).
//   2. Then each backslash followed by an apostrophe becomes one double
//      quote (the text gets one character shorter).

#include <string>

namespace fontis_pool {

void applyQuoteRules(std::string& text);

}  // namespace fontis_pool
