// White space as paths and statements know it: blanks, tabs and line ends.
#pragma once

#include <string_view>

namespace fontis_text {

bool isWhite(char c);
std::string_view skipWhite(std::string_view s);
// Leading white space and trailing blanks and tabs removed (line ends at the end stay).
std::string_view trimPath(std::string_view s);
// White space removed at both ends.
std::string_view trimAll(std::string_view s);

}  // namespace fontis_text
