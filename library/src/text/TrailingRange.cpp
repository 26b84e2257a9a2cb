/*
 * Only the last '[' counts, and npos comes back when the path holds no '['.
 */
#include "text/TrailingRange.h"

namespace fontis_text {

std::size_t trailingRangeStart(std::string_view path) {
    if (path.empty() || path.back() != ']') return std::string_view::npos;
    return path.rfind('[');
}

}  // namespace fontis_text
