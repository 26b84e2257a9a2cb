#pragma once
// The one check a value passes before it goes into a host command: the host
// reads a command as one line of blank-separated words with quoted texts, so a
// value must not hold a double quote, a line end or any other control
// character, and it is bounded in length.

#include <cstddef>
#include <string_view>

namespace fontis {

inline constexpr std::size_t kMaxHostCommandValue = 1024;

// Null when the value may go into a host command, else why it may not.
const char* hostCommandValueProblem(std::string_view value);

}  // namespace fontis
