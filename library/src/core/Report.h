// Diagnostics of the library: one line on standard output.
#pragma once

#include <cstddef>
#include <string_view>

namespace fontis::detail {

// Prints "Fontis: " and the formatted text with a line end on standard output.
// Outside text goes in as an argument only.
void report(const char* format, ...) __attribute__((format(printf, 1, 2)));

// True, after a message, when the path is longer than fontis::kMaxPathLength
// (the path resolver then gives up on it); a null path is not reported.
bool refuseLongPath(const char* path);

// Says that a new field's name is longer than fontis::kMaxNameLength, so no
// field of that name is made.
void refuseLongName(std::string_view name);

// The length of path when it is at most fontis::kMaxPathLength; else, after the same
// message, a length above that bound. A null path has length 0.
std::size_t boundedPathLength(const char* path);

}  // namespace fontis::detail
