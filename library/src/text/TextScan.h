// Splitting of command and definition texts that respects braces and
// quoted stretches (a pair of double quotes opens or closes one).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/WhiteSpace.h"

namespace fontis_text {

// Position of the first `c` at brace depth 0 outside a quoted stretch, or npos.
size_t findOutside(std::string_view text, char c);

// Pieces between every `c` at brace depth 0 outside quoted stretches. A trailing
// separator adds no empty piece.
std::vector<std::string_view> splitOutsideAll(std::string_view text, char c);

// Position of the "}" that closes the "{" at `open`, or npos when unbalanced.
size_t findMatchingBrace(std::string_view text, size_t open);

// How a text's braces and quoted stretches stand: the first "}" that closes no
// "{" (npos when none; the rest is not looked at), and whether a quoted
// stretch or a "{" is still open at the end.
struct TextShape {
    size_t strayClose = std::string_view::npos;
    bool quoteOpen = false;
    bool braceOpen = false;
};
TextShape shapeOf(std::string_view text);

}  // namespace fontis_text
