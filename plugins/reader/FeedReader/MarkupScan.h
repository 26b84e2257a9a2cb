#pragma once
// A look over XML or HTML text before the library parses it. The library's
// parsers and tree builder spend time in the square of the attributes of one
// element (each new one is checked against, and appended after, all before
// it), so a document whose elements hold more attributes than any real one
// is refused before it is parsed.

#include <cstddef>
#include <string_view>

namespace feedreader {

// More attributes than this in one start tag refuse the document.
inline constexpr std::size_t kMaxAttributesPerElement = 4096;

// The number of attributes of the start tag that holds the most, counting
// stopped once it passes `stopAbove`. Comments, CDATA sections, processing
// instructions and declarations hold no tags; in HTML neither do the texts
// of script and style elements.
std::size_t mostAttributesInOneTag(std::string_view text, bool html, std::size_t stopAbove = kMaxAttributesPerElement);

}  // namespace feedreader
