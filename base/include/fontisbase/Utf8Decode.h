// One character from UTF-8 bytes, with invalid sequences told apart.
#pragma once

#include <cstddef>

namespace fontis {

// What decodeUtf8 gives for bytes that are no valid UTF-8 character.
inline constexpr char32_t kInvalidUtf8 = 0xFFFFFFFF;

// The character at the head of `s` (n > 0 bytes); `used` receives the bytes
// it takes. Stray or missing continuation bytes, overlong forms, encoded
// surrogates and values above U+10FFFF give kInvalidUtf8, and `used` is then
// the length of the maximal valid subpart (at least 1).
char32_t decodeUtf8(const unsigned char* s, std::size_t n, std::size_t& used);

}  // namespace fontis
