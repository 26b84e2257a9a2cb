/*
 * Applies a chain of trims to a text in a fixed order: drop up to a marker, drop from a marker,
 * choose one delimited entry, choose a byte range, then choose a line range. Each step works on
 * the result of the previous one. Steps that change the text write into the module buffer
 * g_result, so a returned pointer holds only until the next trim. applyTrimOptions returns true
 * while the result still points into the caller's text.
 */
#include "fontis_shared/TrimOptions.h"

#include "fontis_shared/SplitFields.h"

#include <string.h>  // strnlen (POSIX)
#include <algorithm>
#include <cstring>

namespace fontis {

namespace {

// Module-wide work buffers: one trim result is alive at a time per module.
char g_result[kTrimBufferSize];
char g_lines[kTrimBufferSize];

constexpr std::size_t kRoom = kTrimBufferSize - 1;
// Range numbers are capped at this limit, so a huge count cannot overflow a long long.
constexpr long long kNumberLimit = 1000000000LL;

bool isEmpty(const char* s) { return s == nullptr || *s == '\0'; }

// How many of `len` bytes fit into `room`, never splitting a UTF-8 sequence.
std::size_t fitting(const char* s, std::size_t len, std::size_t room) {
    if (len <= room) {
        return len;
    }
    std::size_t n = room;
    // The cut backs off over up to three UTF-8 continuation bytes. With room 5 and a 3-byte
    // character starting at index 4, s[5] is a continuation byte, so 4 bytes are kept.
    for (int back = 0; back < 3 && n > 0; ++back) {
        if ((static_cast<unsigned char>(s[n]) & 0xC0) != 0x80) {
            break;
        }
        --n;
    }
    return n;
}

const char* emptyResult() {
    g_result[0] = '\0';
    return g_result;
}

// `src` may point into g_result itself, hence memmove.
const char* copyIntoResult(const char* src, std::size_t len) {
    const std::size_t n = fitting(src, len, kRoom);
    std::memmove(g_result, src, n);
    g_result[n] = '\0';
    return g_result;
}

// Leading integer of a text (atoi-like), saturated so no arithmetic overflows.
long long leadingNumber(const char* p, const char* end) {
    while (p < end && (*p == ' ' || *p == '\t')) {
        ++p;
    }
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    long long value = 0;
    while (p < end && *p >= '0' && *p <= '9') {
        value = std::min(value * 10 + (*p - '0'), kNumberLimit);
        ++p;
    }
    return negative ? -value : value;
}

// "a-b" -> [a, b]; a lone number gives a = b when `single` is allowed.
bool parseRange(const char* text, bool single, long long& first, long long& last) {
    const char* end = text + std::strlen(text);
    // Only the first dash separates: "3-5" gives 3 and 5, while "-2" gives 0 and 2. Without a
    // dash, a lone number is accepted only when single is true.
    const char* dash = std::strchr(text, '-');
    if (dash == nullptr) {
        if (!single) {
            return false;
        }
        first = last = leadingNumber(text, end);
        return true;
    }
    first = leadingNumber(text, dash);
    last = leadingNumber(dash + 1, end);
    return true;
}

const char* chooseEntry(const char* cur, bool callerText, const TrimOptions& o) {
    // The split writes NULs, so the text must be ours first.
    if (callerText || cur != g_result) {
        copyIntoResult(cur, ::strnlen(cur, kTrimBufferSize));
    }
    if (o.Number == 0) {
        return emptyResult();
    }
    char* parts[kTrimMaxParts];
    const int count = splitFieldsByText(g_result, parts, kTrimMaxParts, o.Delimiter);
    const long long number = o.Number;
    const long long wanted = number < 0 ? -number : number;
    if (wanted > count) {
        return emptyResult();
    }
    // Positive numbers count from the start and negative ones from the end. With 4 parts, 2 picks
    // index 1 and -1 picks index 3, and an empty part gives an empty result.
    const long long index = number > 0 ? number - 1 : count + number;
    const char* part = parts[index];
    return part != nullptr ? part : emptyResult();
}

const char* chooseBytes(const char* cur, const char* range) {
    long long first = 0;
    long long last = 0;
    if (!parseRange(range, false, first, last)) {
        return emptyResult();
    }
    first = std::max(first, 1LL);  // positions before the text start at 1
    if (last < first) {
        return emptyResult();
    }
    // strnlen stops at last, so bytes first to last are copied inclusive: "2-4" on "abcdef" gives
    // "bcd".
    const std::size_t len = ::strnlen(cur, static_cast<std::size_t>(last));
    if (static_cast<std::size_t>(first) > len) {
        return emptyResult();
    }
    const std::size_t from = static_cast<std::size_t>(first) - 1;
    return copyIntoResult(cur + from, len - from);
}

const char* chooseLines(const char* cur, const char* range) {
    long long first = 0;
    long long last = 0;
    parseRange(range, true, first, last);

    // `cur` may live in g_result, which receives the answer: split a copy.
    const std::size_t n = fitting(cur, ::strnlen(cur, kTrimBufferSize), kRoom);
    std::memmove(g_lines, cur, n);
    g_lines[n] = '\0';
    // Lines are split at CRLF if any CRLF appears in the text, otherwise at LF.
    const char* separator = std::strstr(g_lines, "\r\n") != nullptr ? "\r\n" : "\n";
    char* lines[kTrimMaxParts];
    const int count = splitFieldsByText(g_lines, lines, kTrimMaxParts, separator);

    // The result is cleared only after the copy into g_lines, because cur may point into g_result.
    emptyResult();
    first = std::max(first, 1LL);
    if (last < first || first > count) {
        return g_result;
    }
    last = std::min<long long>(last, count);
    std::size_t used = 0;
    auto append = [&used](const char* s, std::size_t len) {
        const std::size_t take = fitting(s, len, kRoom - used);
        std::memcpy(g_result + used, s, take);
        used += take;
        g_result[used] = '\0';
        return take == len;
    };
    for (long long i = first; i <= last; ++i) {
        // The split returns empty lines as null, and they are written as empty lines.
        const char* line = lines[i - 1] != nullptr ? lines[i - 1] : "";
        if (!append(line, std::strlen(line)) || !append("\r\n", 2)) {
            break;
        }
    }
    return g_result;
}

}  // namespace

bool applyTrimOptions(const char* text, const char** out, const TrimOptions& o) {
    const char* cur = text != nullptr ? text : "";
    bool callerText = true;

    // When the marker is missing, the text stays as it is unless Empty is set, which makes the
    // result empty; the From step and the entry step follow the same rule.
    if (o.RemoveUntil && !isEmpty(o.Until)) {
        if (const char* hit = std::strstr(cur, o.Until)) {
            cur = hit + std::strlen(o.Until);
        } else if (o.Empty) {
            cur = emptyResult();
            callerText = false;
        }
    }

    if (o.RemoveFrom && !isEmpty(o.From)) {
        if (const char* hit = std::strstr(cur, o.From)) {
            cur = copyIntoResult(cur, static_cast<std::size_t>(hit - cur));
            callerText = false;
        } else if (o.Empty) {
            cur = emptyResult();
            callerText = false;
        }
    }

    if (o.ChooseEntry && !isEmpty(o.Delimiter)) {
        // A text without the delimiter is not treated as a single entry: it passes unchanged, or
        // becomes empty when Empty is set.
        if (std::strstr(cur, o.Delimiter) != nullptr) {
            cur = chooseEntry(cur, callerText, o);
            callerText = false;
        } else if (o.Empty) {
            cur = emptyResult();
            callerText = false;
        }
    }

    if (o.ChooseBytes && !isEmpty(o.Range)) {
        cur = chooseBytes(cur, o.Range);
        callerText = false;
    }

    if (o.ChooseLines && !isEmpty(o.LinesRange)) {
        cur = chooseLines(cur, o.LinesRange);
        callerText = false;
    }

    if (out != nullptr) {
        *out = cur;
    }
    return callerText;
}

}  // namespace fontis
