#pragma once
// UTF-8 <-> UTF-16 (char16_t) conversion for plug-ins that work on 16-bit
// characters. Invalid UTF-8 (stray or missing continuation bytes, overlong
// forms, encoded surrogates, values above U+10FFFF) and unpaired surrogates
// become U+FFFD, one per maximal invalid subpart. Bounded forms never split a
// character: a surrogate pair or a multi-byte sequence that does not fit is
// left out whole.

#include <cstddef>
#include <string>
#include <string_view>

namespace fontis {

inline constexpr char16_t kReplacementChar = 0xFFFD;

// Units the whole text takes in UTF-16.
std::size_t utf16Length(std::string_view text);
// Bytes the whole text takes in UTF-8.
std::size_t utf8Length(std::u16string_view units);

// Writes at most `capacity` units into `out` (no terminator); returns how many
// were written. `consumed`, when given, receives the bytes of `text` used.
std::size_t utf8ToUtf16(std::string_view text, char16_t* out, std::size_t capacity, std::size_t* consumed = nullptr);
// Writes at most `capacity` bytes into `out` (no terminator); returns how many
// were written. `consumed`, when given, receives the units of `units` used.
std::size_t utf16ToUtf8(std::u16string_view units, char* out, std::size_t capacity, std::size_t* consumed = nullptr);

std::u16string toUtf16(std::string_view text);
std::string toUtf8(std::u16string_view units);

// The longest head of `text` of at most `limit` bytes that ends on a
// character boundary (for cutting a text to a host's size).
std::size_t utf8Fit(std::string_view text, std::size_t limit);

}  // namespace fontis
