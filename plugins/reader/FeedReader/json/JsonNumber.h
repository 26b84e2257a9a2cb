#pragma once
// The JSON grammar of numbers, for the texts the parser cannot turn into a
// machine number (integers beyond 64 bits, magnitudes beyond a double).

#include <string_view>

namespace feedreader {

// -?(0|[1-9][0-9]*), then optionally .[0-9]+ and [eE][+-]?[0-9]+
bool isJsonNumber(std::string_view text);

}  // namespace feedreader
