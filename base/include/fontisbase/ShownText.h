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

// The whole text for a console line, readable text kept as it is: printable
// characters, UTF-8 ones too, backslashes and tabs (which only move along the
// line) stay; line feed and carriage return become \n and \r; every other
// control character (C0, DEL, C1 in UTF-8) becomes \xNN, one a byte, and so
// does a byte 0x80 to 0x9F outside a valid UTF-8 character (a C1 control to
// a terminal that reads bytes); other bytes of another encoding stay. A
// `quote` other than 0 is written after a backslash.
std::string consoleText(std::string_view text, char quote = 0);

// consoleText line by line, the line feeds kept: a print of several lines
// (a pool dump) stays readable, and its lines cannot steer the terminal.
std::string consoleLines(std::string_view text);

}  // namespace fontis
