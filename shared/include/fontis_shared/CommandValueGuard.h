#pragma once
// The one check every value passes before it is pasted into a host command:
// no double quote, carriage return, line feed or other control character, and
// a bounded length. A refused value is reported on the standard output as
// "<who>: value refused for a host command: <why>" and nothing is sent.

#include <cstddef>
#include <string>
#include <string_view>

namespace fontis {

inline constexpr std::size_t kMaxCommandValue = 4096;

// True when `value` may stand in a host command.
bool commandValueAllowed(std::string_view value, const char* who, std::size_t maxLength = kMaxCommandValue);

// `value` enclosed in double quotes as one argument, with every double quote
// and backslash inside escaped by a backslash; false (and a message) when the
// value holds another control character or is too long.
bool quoteCommandArgument(std::string_view value, std::string& quoted, const char* who,
                          std::size_t maxLength = kMaxCommandValue);

}  // namespace fontis
