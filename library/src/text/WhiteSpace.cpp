/*
 * Trims white space from string views without copying. Each result points into the caller's text
 * and stays valid only as long as that text does.
 */
#include "text/WhiteSpace.h"

namespace fontis_text {

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view skipWhite(std::string_view s) {
    while (!s.empty() && isWhite(s.front())) s.remove_prefix(1);
    return s;
}

std::string_view trimPath(std::string_view s) {
    s = skipWhite(s);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string_view trimAll(std::string_view s) {
    s = skipWhite(s);
    while (!s.empty() && isWhite(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace fontis_text
