#pragma once
// Hexadecimal text <-> 64-bit value.

#include <cstdint>
#include <string>

namespace fontis {

// Reads hexadecimal digits of either case, no prefix, each shifted in from
// the right. A character that is not a hex digit is not rejected: it counts
// as the digit 0. Digits beyond the 16th push the oldest ones out. Null -> 0.
std::uint64_t hexToInt(const char* text);

// 16 upper-case hexadecimal digits, most significant first.
std::string intToHex(std::uint64_t value);

}  // namespace fontis
