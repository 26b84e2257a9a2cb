/*
 * Turns arbitrary bytes into printable text for messages and the console. shownText escapes every
 * byte outside printable ASCII and caps the length. consoleText keeps well-formed UTF-8 from
 * U+00A0 upward and escapes control characters. consoleLines runs consoleText line by line so that
 * newlines survive, and appendEscaped writes the escapes for all three.
 */
#include "fontisbase/ShownText.h"

#include <cstdio>

#include "fontisbase/Utf8Decode.h"

namespace fontis {

namespace {

// A control byte as an escape: \n, \r, \t or \xNN.
void appendEscaped(std::string& out, unsigned char c) {
    switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default: {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
}

}  // namespace

std::string shownText(std::string_view text, std::size_t limit) {
    std::string out;
    // At most limit bytes are read, so "abcdef" with limit 4 gives "abcd...", with the dots added
    // below.
    const std::size_t n = text.size() < limit ? text.size() : limit;
    out.reserve(n + 8);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            appendEscaped(out, c);
        }
    }
    if (text.size() > n) out += "...";
    return out;
}

std::string consoleText(std::string_view text, char quote) {
    std::string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = bytes[i];
        if ((c >= 0x20 && c < 0x7f) || c == '\t') {
            // Only the given quote character gets a backslash, and a quote of 0 escapes none;
            // unlike in shownText, tab stays raw.
            if (quote != 0 && c == static_cast<unsigned char>(quote)) out += '\\';
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        std::size_t used = 1;
        // Bytes below 0x80 that reach here are controls; they take the last branch with used 1.
        const char32_t cp = c < 0x80 ? c : decodeUtf8(bytes + i, text.size() - i, used);
        if (cp == kInvalidUtf8) {
            // Text in another encoding stays, but 0x80 to 0x9F are C1
            // controls to a terminal that reads bytes.
            for (std::size_t k = 0; k < used; ++k) {
                const unsigned char b = bytes[i + k];
                if (b >= 0x80 && b < 0xA0)
                    appendEscaped(out, b);
                else
                    out += static_cast<char>(b);
            }
        } else if (cp >= 0xA0) {
            out.append(text.substr(i, used));
        } else {
            for (std::size_t k = 0; k < used; ++k) appendEscaped(out, bytes[i + k]);
        }
        i += used;
    }
    return out;
}

std::string consoleLines(std::string_view text) {
    std::string out;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find('\n', at);
        // Splitting keeps each newline literal, where consoleText alone would escape it as "\n"; a
        // trailing newline leaves an empty last piece.
        out += consoleText(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) return out;
        out += '\n';
        at = end + 1;
    }
}

}  // namespace fontis
