#include "json/JsonNumber.h"

namespace feedreader {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Skips one or more digits at `at`; false when there is none.
bool digits(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && isDigit(text[at])) ++at;
    return at > start;
}

// Skips the integer part; false when it breaks the grammar.
bool integerPart(std::string_view text, std::size_t& at) {
    if (at < text.size() && text[at] == '-') ++at;
    if (at < text.size() && text[at] == '0') {
        ++at;
        return true;
    }
    return at < text.size() && text[at] != '0' && digits(text, at);
}

}  // namespace

bool isJsonNumber(std::string_view text) {
    std::size_t at = 0;
    if (!integerPart(text, at)) return false;
    if (at < text.size() && text[at] == '.' && !digits(text, ++at)) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        if (!digits(text, at)) return false;
    }
    return at == text.size();
}

}  // namespace feedreader
