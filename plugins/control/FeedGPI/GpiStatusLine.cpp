/*
 * Decodes a GPI status line into an input number.
 */
#include "GpiStatusLine.h"

namespace feedgpi {

int decodeStatusLine(std::string_view line) {
    constexpr std::string_view kTag = "S0P,A,";
    if (line.size() < 37 || line.substr(0, kTag.size()) != kTag) return -1;
    const std::size_t p = line.find('1', kTag.size());
    if (p == std::string_view::npos) return 0;
    // Digits sit at even offsets from 6 on: a '1' at 6 gives 1, and at 8 gives 2.
    return static_cast<int>(p / 2) - 2;
}

}  // namespace feedgpi
