#pragma once
// The status line of a GPI box: "S0P,A," then the inputs as single digits
// separated by commas.

#include <string_view>

namespace feedgpi {

// The 1-based number of the first active input; 0 when none is active; -1
// when the line is shorter than 37 characters or is no status line.
int decodeStatusLine(std::string_view line);

}  // namespace feedgpi
