#pragma once
// The shared host-command check (fontis/HostCommandGuard.h) with a message: a
// refused value is reported on the standard output as
// "<who>: value refused for a host command: <why>" and nothing is sent.

#include <cstddef>
#include <string>
#include <string_view>

namespace fontis {

inline constexpr std::size_t kMaxCommandValue = 1024;

// True when `value` may stand in a host command.
bool commandValueAllowed(std::string_view value, const char* who, std::size_t maxLength = kMaxCommandValue);

// True when a whole command line that a scene's author wrote may go to the
// host: it may quote its own texts, but nothing in it may end the command or
// start another (no control character), and it is bounded in length.
bool commandLineAllowed(std::string_view line, const char* who, std::size_t maxLength = kMaxCommandValue);

// `value` enclosed in double quotes as one argument, with every double quote
// and backslash inside escaped by a backslash; false (and a message) when the
// value holds another control character or is too long.
bool quoteCommandArgument(std::string_view value, std::string& quoted, const char* who,
                          std::size_t maxLength = kMaxCommandValue);

}  // namespace fontis
