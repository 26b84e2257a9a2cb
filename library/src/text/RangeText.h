// Ranges of the command language: "0-2,5".
#pragma once

#include <string_view>
#include <vector>

namespace fontis_text {

// One piece of a range: a single index (to == from) or from-to.
struct RangePiece {
    long long from = 0;
    long long to = 0;
    bool single = true;
};

// Pieces of a range text such as "0-2,5]"; stops at the first piece that does
// not start with a digit. Numbers beyond fontis::kMaxIndex saturate to it, so they
// name no element rather than wrapping negative.
std::vector<RangePiece> parseRange(std::string_view range);

}  // namespace fontis_text
