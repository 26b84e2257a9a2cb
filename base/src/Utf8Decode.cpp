/*
 * Decodes one UTF-8 sequence at s into its code point and reports in used how many bytes it took,
 * rejecting overlong forms, surrogates and values above U+10FFFF.
 */
#include "fontisbase/Utf8Decode.h"

namespace fontis {

char32_t decodeUtf8(const unsigned char* s, std::size_t n, std::size_t& used) {
    const unsigned char c = s[0];
    used = 1;
    if (c < 0x80) {
        return c;
    }
    int need = 0;
    char32_t cp = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    // Lead bytes 0x80 to 0xC1 and 0xF5 upward fail below with used 1; n must be at least 1, as
    // s[0] is read first.
    if (c >= 0xC2 && c <= 0xDF) {
        need = 1;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need = 2;
        cp = c & 0x0F;
        if (c == 0xE0) {
            lo = 0xA0;  // no overlong forms
        } else if (c == 0xED) {
            hi = 0x9F;  // no encoded surrogates
        }
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 3;
        cp = c & 0x07;
        if (c == 0xF0) {
            lo = 0x90;
        } else if (c == 0xF4) {
            hi = 0x8F;  // nothing above U+10FFFF
        }
    } else {
        return kInvalidUtf8;
    }
    for (int i = 1; i <= need; ++i) {
        if (static_cast<std::size_t>(i) >= n || s[i] < lo || s[i] > hi) {
            // used stops before the failing byte so the caller resumes at it; E2 82 41 fails at 41
            // with used 2.
            used = static_cast<std::size_t>(i);
            return kInvalidUtf8;
        }
        cp = (cp << 6) | (s[i] & 0x3F);
        lo = 0x80;
        hi = 0xBF;
    }
    used = static_cast<std::size_t>(need) + 1;
    return cp;
}

}  // namespace fontis
