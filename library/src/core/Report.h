// Diagnostics of the library: one line on standard output.
#pragma once

namespace fontis::detail {

// Prints "Fontis: " and the formatted text with a line end on standard output.
// Outside text goes in as an argument only.
void report(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace fontis::detail
