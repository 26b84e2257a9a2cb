#pragma once
// The one check for values that are put into a host command: a value may not
// hold a double quote, a line end or any other control character (each could
// end the command or the quoted stretch it sits in), and is bounded in
// length. A refused value sends nothing.

#include <cstddef>
#include <string_view>

namespace fontis {

// Longest value a host command takes.
inline constexpr std::size_t kMaxHostCommandValue = 4096;

// Null when the value may go into a host command; otherwise the reason, for
// the message that says why the command was not sent.
const char* hostCommandValueProblem(std::string_view value);

}  // namespace fontis
