// Outside text as a message shows it: raw bytes from the network or a file must
// not reach the console as they came.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fontis {

// Printable ASCII as it is; a backslash and a double quote after a backslash;
// line feed, carriage return and tab as \n, \r and \t; every other byte as
// \xNN. Only the first `limit` bytes are shown, followed by "..." when the text
// is longer.
std::string shownText(std::string_view text, std::size_t limit = 200);

}  // namespace fontis
