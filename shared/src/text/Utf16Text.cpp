/*
 * Converts text between UTF-8 and UTF-16, counting lengths and filling caller buffers that may be
 * too small. Each direction decodes one code point at a time through a decodeOne overload, which
 * turns bad input into U+FFFD, and then encodes that code point for the other form. The length
 * functions run the same decoding, so toUtf16 and toUtf8 can size their string before converting
 * into it. The bounded converters stop before a code point that would not fit whole and can report
 * through `consumed` how much input they read, so a caller can resume from there. utf8Fit trims a
 * byte limit back to a character boundary.
 */
#include "fontis_shared/Utf16Text.h"

#include "fontisbase/Utf8Decode.h"

namespace fontis {

namespace {

// One code point from the head of `s` (n > 0 bytes); `used` is at least 1.
// An invalid sequence gives U+FFFD and uses its maximal valid subpart.
char32_t decodeOne(const unsigned char* s, std::size_t n, std::size_t& used) {
    const char32_t cp = decodeUtf8(s, n, used);
    return cp == kInvalidUtf8 ? kReplacementChar : cp;
}

// One code point from the head of `u` (n > 0 units); unpaired surrogates give U+FFFD.
char32_t decodeOne(const char16_t* u, std::size_t n, std::size_t& used) {
    const char16_t c = u[0];
    used = 1;
    if (c < 0xD800 || c > 0xDFFF) {
        return c;
    }
    // Only a high surrogate followed by a low one pairs; a lone low surrogate, or a high one at
    // the end or before a non-low unit, uses one unit and gives U+FFFD.
    if (c <= 0xDBFF && n > 1 && u[1] >= 0xDC00 && u[1] <= 0xDFFF) {
        used = 2;
        // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (u[1] - 0xDC00);
    }
    return kReplacementChar;
}

// Must match the branch encodeUtf8 takes for the same value, since utf8Length and the capacity
// check in utf16ToUtf8 rely on it.
std::size_t utf8Width(char32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }

std::size_t encodeUtf8(char32_t cp, char* out) {
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

}  // namespace

std::size_t utf16Length(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t units = 0;
    for (std::size_t i = 0, used = 0; i < text.size(); i += used) {
        // A code point at or above U+10000 needs a surrogate pair, so "a😀" counts 1 + 2 = 3 units.
        units += decodeOne(s + i, text.size() - i, used) >= 0x10000 ? 2 : 1;
    }
    return units;
}

std::size_t utf8Length(std::u16string_view units) {
    std::size_t bytes = 0;
    for (std::size_t i = 0, used = 0; i < units.size(); i += used) {
        bytes += utf8Width(decodeOne(units.data() + i, units.size() - i, used));
    }
    return bytes;
}

std::size_t utf8ToUtf16(std::string_view text, char16_t* out, std::size_t capacity, std::size_t* consumed) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t i = 0;
    std::size_t n = 0;
    while (i < text.size()) {
        std::size_t used = 0;
        const char32_t cp = decodeOne(s + i, text.size() - i, used);
        if (cp >= 0x10000) {
            // n never exceeds capacity, so the subtraction cannot wrap; with one slot left a pair
            // does not fit, the slot stays empty and `i` stays at that code point.
            if (capacity - n < 2) {
                break;
            }
            out[n++] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out[n++] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            if (n == capacity) {
                break;
            }
            out[n++] = static_cast<char16_t>(cp);
        }
        i += used;
    }
    // `i` is the byte offset of the first code point not written, or the text size when everything
    // fit.
    if (consumed != nullptr) {
        *consumed = i;
    }
    return n;
}

std::size_t utf16ToUtf8(std::u16string_view units, char* out, std::size_t capacity, std::size_t* consumed) {
    std::size_t i = 0;
    std::size_t n = 0;
    while (i < units.size()) {
        std::size_t used = 0;
        const char32_t cp = decodeOne(units.data() + i, units.size() - i, used);
        // The whole encoding must fit before any byte is written, so the output never ends in a
        // partial character.
        if (utf8Width(cp) > capacity - n) {
            break;
        }
        n += encodeUtf8(cp, out + n);
        i += used;
    }
    if (consumed != nullptr) {
        *consumed = i;
    }
    return n;
}

std::u16string toUtf16(std::string_view text) {
    std::u16string out(utf16Length(text), u'\0');
    // The counts match what the converters write, so the buffer is never too small; resize trims
    // to the units actually written.
    out.resize(utf8ToUtf16(text, out.data(), out.size()));
    return out;
}

std::string toUtf8(std::u16string_view units) {
    std::string out(utf8Length(units), '\0');
    out.resize(utf16ToUtf8(units, out.data(), out.size()));
    return out;
}

std::size_t utf8Fit(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) {
        return text.size();
    }
    std::size_t n = limit;
    // Step back over the continuation bytes of a character that spans the cut.
    for (int back = 0; back < 3 && n > 0; ++back) {
        // text[n] is in range because limit < size here; if the byte at the cut is a continuation
        // byte, the character started earlier, so the cut moves back. Example: "é" is C3 A9, and
        // limit 1 gives 0. At most three steps are taken, as a character has at most three
        // continuation bytes.
        if ((static_cast<unsigned char>(text[n]) & 0xC0) != 0x80) {
            break;
        }
        --n;
    }
    return n;
}

}  // namespace fontis
