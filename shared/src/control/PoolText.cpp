/*
 * Checks names and builds pool command text from them. A path name must be non-empty, within
 * kMaxPathLength, and free of blanks, control bytes and command punctuation. A field name must
 * also lack path and index characters. numberAssignment forms "name=value;", and appendQuotedValue
 * wraps text between doubled quotes.
 */
#include "fontis_shared/PoolText.h"

#include <cstdio>

#include "fontis/Limits.h"

namespace fontis {

bool isPoolPathName(std::string_view name) {
    if (name.empty() || name.size() > static_cast<std::size_t>(kMaxPathLength)) return false;
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes 0x00 to 0x20 and DEL are refused; bytes above 0x7F, such as UTF-8 sequences, pass.
        if (c <= 0x20 || c == 0x7F) return false;
        switch (c) {
            case ';':
            case '=':
            case ',':
            case '"':
            case '\'':
            case '{':
            case '}':
                return false;
            default:
                break;
        }
    }
    return true;
}

std::optional<std::string> numberAssignment(std::string_view name, double value) {
    if (!isPoolPathName(name)) return std::nullopt;
    char number[400];
    // "%f" prints six decimals, so "pos" and 2.5 give "pos=2.500000;".
    std::snprintf(number, sizeof number, "%f", value);
    std::string out(name);
    out += '=';
    out += number;
    out += ';';
    return out;
}

bool isPoolFieldName(std::string_view name) {
    if (!isPoolPathName(name)) return false;
    for (char c : name)
        if (c == '/' || c == '[' || c == ']' || c == '*' || c == ':') return false;
    return true;
}

void appendQuotedValue(std::string& out, std::string_view text) {
    out += "\"\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\0') continue;  // the pool reads its command text up to the first NUL
        if (c != '"') {
            out += c;
            continue;
        }
        // A quote at either end, or beside another quote, becomes an apostrophe, so the text
        // cannot form a doubled quote with the delimiters or within itself. For example, a"b
        // stays, but "ab becomes 'ab.
        const bool touchesQuote = i == 0 || i + 1 == text.size() || text[i - 1] == '"' || text[i + 1] == '"';
        out += touchesQuote ? '\'' : '"';
    }
    out += "\"\"";
}

}  // namespace fontis
