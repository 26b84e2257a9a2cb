/*
 * Parses range texts of the command language into index pieces. Numbers are read by hand so that
 * overlong ones saturate.
 */
#include "text/RangeText.h"

#include "fontis/Limits.h"

#include "text/TextScan.h"

namespace fontis_text {

namespace {

// Reads white space then digits; -1 when no digit follows.
long long readNumber(std::string_view& s) {
    s = skipWhite(s);
    // A sign or any other leading non-digit gives -1, so "-3" ends the range.
    if (s.empty() || s.front() < '0' || s.front() > '9') return -1;
    long long n = 0;
    while (!s.empty() && s.front() >= '0' && s.front() <= '9') {
        n = n * 10 + (s.front() - '0');
        if (n > fontis::kMaxIndex) n = fontis::kMaxIndex;
        s.remove_prefix(1);
    }
    return n;
}

}  // namespace

std::vector<RangePiece> parseRange(std::string_view range) {
    std::vector<RangePiece> out;
    while (true) {
        const size_t comma = range.find(',');
        // Each piece is split at its first '-'; text after the digits, such as the "]" of "5]", is
        // ignored.
        std::string_view piece = range.substr(0, comma);
        RangePiece p;
        const size_t dash = piece.find('-');
        std::string_view a = piece.substr(0, dash);
        p.from = readNumber(a);
        if (p.from < 0) break;
        p.to = p.from;
        if (dash != std::string_view::npos) {
            std::string_view b = piece.substr(dash + 1);
            const long long to = readNumber(b);
            // A dash without digits after it keeps the piece single: "3-" and "3-x" both give 3
            // alone. No order between from and to is enforced, so "5-2" stays as it is.
            if (to >= 0) {
                p.to = to;
                p.single = false;
            }
        }
        out.push_back(p);
        if (comma == std::string_view::npos) break;
        range.remove_prefix(comma + 1);
    }
    return out;
}

}  // namespace fontis_text
