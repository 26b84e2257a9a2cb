/*
 * Splits and parses text in place: most helpers write a terminator into the caller's buffer at the
 * split point and return the text after it, or null when there is none. The const trim helpers
 * instead copy into a per-thread 1024-byte buffer, so their result is cut at 1023 characters and
 * is overwritten by the next call of the same helper on that thread.
 */
#include "fontis/TextHelpers.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "fontis/Limits.h"

namespace {
bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isBlankOrTab(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

constexpr std::size_t kTrimBufferSize = 1024;

// Bounded copy into a per-thread buffer: longer texts are cut, never overflow.
char* copyToBuffer(char (&buffer)[kTrimBufferSize], const char* text) {
    std::size_t n = std::strlen(text);
    if (n > kTrimBufferSize - 1) n = kTrimBufferSize - 1;
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    return buffer;
}
}  // namespace

char* splitAt(char* text, char c) {
    if (!text) return nullptr;
    char* p = std::strchr(text, c);
    // A search for '\0' would find the terminator itself, so it is refused as a separator.
    if (!p || c == '\0') return nullptr;
    *p = '\0';
    return p + 1;
}

char* splitOutside(char* text, char c) {
    if (!text || c == '\0') return nullptr;
    int depth = 0;
    bool quoted = false;
    for (char* p = text; *p; ++p) {
        // A doubled quote "" opens or closes a stretch in which neither braces nor the separator
        // count; outside it, a separator inside braces is passed over, so a{b;c};d split at ';'
        // returns d.
        if (p[0] == '"' && p[1] == '"') {
            quoted = !quoted;
            ++p;  // the pair is consumed; the next quote starts a new pair
            continue;
        }
        if (quoted) continue;
        if (*p == '{') {
            ++depth;
        } else if (*p == '}') {
            --depth;
        } else if (*p == c && depth == 0) {
            *p = '\0';
            return p + 1;
        }
    }
    return nullptr;
}

char* skipBlanks(char* text) {
    if (!text) return nullptr;
    while (isWhite(*text)) ++text;
    return text;
}

const char* skipBlanks(const char* text) {
    if (!text) return nullptr;
    while (isWhite(*text)) ++text;
    return text;
}

char* trimInPlace(char* text) {
    if (!text) return nullptr;
    text = skipBlanks(text);
    std::size_t n = std::strlen(text);
    while (n > 1 && isBlankOrTab(text[n - 1])) text[--n] = '\0';
    return text;
}

char* cutAtBlank(char* text) {
    if (!text) return nullptr;
    for (char* p = text; *p; ++p) {
        if (isWhite(*p)) {
            *p = '\0';
            break;
        }
    }
    return text;
}

char* cutAtSequence(char* text, const char* pattern) {
    if (!text || !pattern || !*pattern) return nullptr;
    std::size_t len = std::strlen(pattern);
    std::size_t matched = 0;
    for (char* p = text; *p; ++p) {
        if (*p != pattern[matched]) continue;
        if (++matched == len) {
            *p = '\0';
            std::size_t offset = static_cast<std::size_t>(p - text);
            // The returned match starts len - 1 bytes before its last character, or at text when
            // that would lie before the start.
            return offset >= len - 1 ? p - (len - 1) : text;
        }
    }
    return nullptr;
}

char* parseIndex(char* text, int& n) {
    if (!text) {
        n = -1;
        return nullptr;
    }
    char* p = skipBlanks(text);
    // Digits after leading white space give n, so "  12]" gives 12 and returns the text after ']'.
    // Without a digit n is -1, and the first non-digit character is still overwritten.
    if (isDigit(*p)) {
        long long value = 0;
        for (; isDigit(*p); ++p) {
            // Saturate: a long run of digits must never wrap into a negative index.
            if (value <= fontis::kMaxIndex) value = value * 10 + (*p - '0');
        }
        n = value > fontis::kMaxIndex ? fontis::kMaxIndex : static_cast<int>(value);
    } else {
        n = -1;
    }
    if (*p == '\0') return nullptr;
    *p = '\0';
    return p + 1;
}

char* parseRangePiece(char* text, int& from, int& to) {
    from = -1;
    to = -1;
    if (!text) return nullptr;
    // The comma is split off first, so "3-7,9" yields from 3, to 7 and the rest "9". A piece
    // without '-' leaves to at -1.
    char* rest = splitAt(text, ',');
    char* second = splitAt(text, '-');
    parseIndex(text, from);
    if (second) parseIndex(second, to);
    return rest;
}

char* nextItem(char*& cursor, char c) {
    if (!cursor) return nullptr;
    char* start = skipBlanks(cursor);
    // An item opening with a doubled quote runs to the next doubled quote not followed by a third
    // one. The item then starts at cursor, and the return value is the text after the next
    // separator past the closing pair.
    if (start[0] == '"' && start[1] == '"') {
        cursor = start + 2;
        for (char* p = cursor; *p; ++p) {
            if (p[0] == '"' && p[1] == '"' && p[2] != '"') {
                *p = '\0';
                char* after = std::strchr(p + 2, c);
                return (after && c != '\0') ? after + 1 : nullptr;
            }
        }
        return cursor + std::strlen(cursor);  // no closing pair: the end of the text
    }
    return splitAt(cursor, c);
}

int splitFields(char* text, char** fields, int n, char c) {
    if (!text || !fields || n < 1) return 0;
    int count = 0;
    char* p = text;
    while (count < n && p && *p) {
        // The last slot takes all of the remaining text unsplit, and an empty field is stored as
        // null, so "a,,b" with n 3 gives a, null, b.
        char* rest = (count == n - 1) ? nullptr : splitAt(p, c);
        fields[count++] = (*p == '\0') ? nullptr : p;
        p = rest;
    }
    return count;
}

float stringToFloat(const char* text, bool& ok) {
    ok = false;
    if (!text || !*text) return 0.0f;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    // ok holds only when the whole text was a number; a partly numeric text still returns its
    // leading value.
    ok = end && *end == '\0';
    // Out of float's range: infinity of that sign (the plain cast would be undefined).
    if (value > FLT_MAX) return HUGE_VALF;
    if (value < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(value);
}

const char* trimBlanks(const char* text) {
    if (!text) return nullptr;
    thread_local char buffer[kTrimBufferSize];
    while (isBlankOrTab(*text)) ++text;
    char* out = copyToBuffer(buffer, text);
    std::size_t n = std::strlen(out);
    while (n > 0 && isWhite(out[n - 1])) out[--n] = '\0';
    return out;
}

const char* trimLineEnd(const char* text) {
    if (!text) return nullptr;
    thread_local char buffer[kTrimBufferSize];
    char* out = copyToBuffer(buffer, text);
    std::size_t n = std::strlen(out);
    while (n > 0 && (out[n - 1] == '\n' || out[n - 1] == '\r')) out[--n] = '\0';
    return out;
}
