// Where a path's range begins: a range in brackets belongs to the field a path
// names only at the path's end ("laps[0-2]", "top[0]/points[3]"); brackets
// before a "/" pick an element on the way ("top[0]/points") and stay in the path.
#pragma once

#include <cstddef>
#include <string_view>

namespace fontis_text {

// The position of the "[" that opens the range at the end of path (its last
// character "]"), or npos when path does not end with a range.
std::size_t trailingRangeStart(std::string_view path);

}  // namespace fontis_text
