/*
 * Makes a display copy of at most limit bytes of text, escaping backslash, quote and line controls
 * and writing other bytes outside printable ASCII as \xHH, then appending "..." when cut; limit 3
 * on "ab", byte 0x01, "cd" gives ab\x01... as output.
 */
#include "fontis/ShownText.h"

#include <cstdio>

namespace fontis {

std::string shownText(std::string_view text, std::size_t limit) {
    std::string out;
    const std::size_t n = text.size() < limit ? text.size() : limit;
    out.reserve(n + 8);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c >= 0x20 && c < 0x7f) {
                    out += static_cast<char>(c);
                } else {
                    // Holds the four characters of the escape plus the terminator.
                    char hex[5];
                    std::snprintf(hex, sizeof hex, "\\x%02x", c);
                    out += hex;
                }
        }
    }
    if (text.size() > n) out += "...";
    return out;
}

}  // namespace fontis
