/*
 * Runs editText's fixed order of steps: trim filter, prefix and suffix, escaped line ends, escaped
 * quotes, then case conversion on bytes or on UTF-16 units. All rewritten text lives in one
 * TextWorkspace buffer. reserve may replace that buffer and drop its content, so a step copies
 * into the workspace only from text held elsewhere. The byte path and the UTF-16 path share one
 * template of case rules and differ only in their upper and lower callbacks. fitText uses the same
 * workspace to cut a text to a byte limit.
 */
#include "TextPipeline.h"

#include <cstring>
#include <string_view>

#include "fontis/IDataHandlerImpl.h"
#include "fontis_shared/Utf16Text.h"

namespace feedtext {

namespace {

// 32 is the gap between ASCII lower and upper letters: 'a' (97) becomes 'A' (65).
template <class Ch>
void asciiUpper(Ch& c) {
    if (c >= 'a' && c <= 'z') {
        c = static_cast<Ch>(c - 32);
    }
}

template <class Ch>
void asciiLower(Ch& c) {
    if (c >= 'A' && c <= 'Z') {
        c = static_cast<Ch>(c + 32);
    }
}

// The four rules over any character type. Word starts are recognised by a
// preceding blank only, sentence starts by a full stop only.
template <class Ch, class Up, class Low>
void convertCase(Ch* s, std::size_t n, int mode, Up up, Low low) {
    if (n == 0) {
        return;
    }
    switch (mode) {
        case kCaseLower:
            for (std::size_t i = 0; i < n; ++i) {
                low(s[i]);
            }
            break;
        case kCaseUpper:
            for (std::size_t i = 0; i < n; ++i) {
                up(s[i]);
            }
            break;
        case kCaseWord: {
            // The first character is always raised. Each later one is raised when the original
            // character before it was a blank, and lowered otherwise. Example: "hello WORLD"
            // becomes "Hello World".
            Ch previous = s[0];
            up(s[0]);
            for (std::size_t i = 1; i < n; ++i) {
                const Ch original = s[i];
                if (previous == ' ') {
                    up(s[i]);
                } else {
                    low(s[i]);
                }
                previous = original;
            }
            break;
        }
        case kCaseSentence: {
            // The first character is always raised. After a '.', blanks keep the flag set, and the
            // first non-blank after them is raised and clears it. Example: "hi THERE. yes" becomes
            // "Hi there. Yes".
            bool newSentence = s[0] == '.';
            up(s[0]);
            for (std::size_t i = 1; i < n; ++i) {
                const Ch original = s[i];
                if (newSentence) {
                    up(s[i]);
                    if (original != ' ') {
                        newSentence = false;
                    }
                } else {
                    low(s[i]);
                }
                if (original == '.') {
                    newSentence = true;
                }
            }
            break;
        }
        default:
            break;
    }
}

// A null pointer counts as an empty text, with length 0.
std::size_t length(const char* s) { return s == nullptr ? 0 : std::strlen(s); }

}  // namespace

CaseMap libraryCaseMap() {
    CaseMap map;
    map.toUpper = [](char16_t* c) { return IDataHandlerImpl::toUpper(c); };
    map.toLower = [](char16_t* c) { return IDataHandlerImpl::toLower(c); };
    return map;
}

char* TextWorkspace::reserve(std::size_t length) {
    // The first call makes a 2048-byte buffer holding the empty string.
    if (!m_text) {
        m_size = kInitialSize;
        m_text = std::make_unique<char[]>(m_size);
        m_text[0] = '\0';
    }
    if (length >= m_size) {
        // Example: a request for 3000 bytes with a size of 2048 gives 3000 * 1.2 + 2 = 3602 bytes.
        // The old content is lost.
        m_size = static_cast<std::size_t>(static_cast<double>(length) * 1.2 + 2);
        m_text = std::make_unique<char[]>(m_size);
        m_text[0] = '\0';
    }
    return m_text.get();
}

const char* fitText(const char* text, std::size_t limit, TextWorkspace& work) {
    if (text == nullptr) {
        return "";
    }
    const std::string_view whole(text);
    const std::size_t n = fontis::utf8Fit(whole, limit);
    if (n == whole.size()) {
        return text;
    }
    // When `text` is already the workspace buffer, it is cut in place by the terminator below.
    // Otherwise its first n bytes are copied in first.
    if (text != work.data()) {
        char* out = work.reserve(n);  // `text` is not in the workspace: growing loses nothing
        std::memcpy(out, text, n);
        text = out;
    }
    work.data()[n] = '\0';
    return work.data();
}

void replaceEscapedLineEnds(char* text) {
    for (char* p = text; *p != '\0';) {
        // The two characters backslash and 'n' become CR LF, also two characters. Skipping both
        // keeps the new '\n' from being read as part of another pair.
        if (p[0] == '\\' && p[1] == 'n') {
            p[0] = '\r';
            p[1] = '\n';
            p += 2;
        } else {
            ++p;
        }
    }
}

void replaceEscapedQuotes(char* text) {
    char* out = text;
    for (const char* in = text; *in != '\0';) {
        // Only the backslash is skipped and the quote is then copied, so a\"b becomes a"b. A
        // backslash at the very end has '\0' after it and is copied unchanged.
        if (in[0] == '\\' && in[1] == '"') {
            ++in;
        }
        *out++ = *in++;
    }
    *out = '\0';
}

void convertCaseBytes(char* text, std::size_t n, int mode) {
    convertCase(text, n, mode, asciiUpper<char>, asciiLower<char>);
}

void convertCaseUnits(char16_t* units, std::size_t count, int mode, const CaseMap& caseMap) {
    auto up = [&](char16_t& c) {
        // The case table is tried first. The ASCII rule applies when there is no table or the
        // table has no entry for the character.
        if (caseMap.toUpper == nullptr || !caseMap.toUpper(&c)) {
            asciiUpper(c);
        }
    };
    auto low = [&](char16_t& c) {
        if (caseMap.toLower == nullptr || !caseMap.toLower(&c)) {
            asciiLower(c);
        }
    };
    convertCase(units, count, mode, up, low);
}

const char* editText(const char* value, const TextEdits& edits, TextWorkspace& work, const CaseMap& caseMap) {
    if (value == nullptr) {
        value = "";
    }
    const std::size_t prefixLength = length(edits.prefix);
    const std::size_t suffixLength = length(edits.suffix);
    // Room for everything the buffer may have to hold, prefix and suffix included.
    work.reserve(std::strlen(value) + prefixLength + suffixLength);

    // The current text is the caller's, the trim filter's or the workspace's;
    // only the workspace's is edited in place.
    const char* current = value;
    if (edits.trim) {
        // After this call, `current` may point to the trim filter's result instead of `value`.
        fontis::applyTrimOptions(value, &current, edits.trimOptions);
    }
    std::size_t currentLength = std::strlen(current);

    if (prefixLength > 0 || suffixLength > 0) {
        // The trim result is never in the workspace, so growing it loses nothing.
        char* out = work.reserve(prefixLength + currentLength + suffixLength);
        std::memcpy(out, edits.prefix == nullptr ? "" : edits.prefix, prefixLength);
        std::memcpy(out + prefixLength, current, currentLength);
        std::memcpy(out + prefixLength + currentLength, edits.suffix == nullptr ? "" : edits.suffix, suffixLength);
        currentLength += prefixLength + suffixLength;
        out[currentLength] = '\0';
        current = out;
    }

    // Without any in-place edit, the result may be `value` itself, the trim result, or the
    // workspace.
    const bool editsInPlace = edits.replaceEOL || edits.replaceQuotation || edits.convertCase != kCaseNone;
    if (!editsInPlace) {
        return current;
    }
    if (current != work.data()) {
        char* out = work.reserve(currentLength);
        std::memmove(out, current, currentLength);
        out[currentLength] = '\0';
    }
    char* text = work.data();

    if (edits.replaceEOL) {
        replaceEscapedLineEnds(text);  // same length
    }
    if (edits.replaceQuotation) {
        replaceEscapedQuotes(text);  // shorter or the same
    }
    // The length is measured again because removing escaped quotes can shorten the text.
    currentLength = std::strlen(text);

    if (edits.convertCase != kCaseNone) {
        if (!edits.useUnicode) {
            convertCaseBytes(text, currentLength, edits.convertCase);
        } else {
            const std::string_view utf8(text, currentLength);
            std::vector<char16_t>& units = work.units();
            // The unit buffer is sized from the UTF-8 text. The count the conversion returns is
            // what the later steps use.
            units.resize(fontis::utf16Length(utf8));
            const std::size_t count = fontis::utf8ToUtf16(utf8, units.data(), units.size());
            convertCaseUnits(units.data(), count, edits.convertCase, caseMap);
            // A mapping may take more bytes than the letter it replaces: size
            // the buffer from the converted text (the old content is in `units`).
            const std::u16string_view converted(units.data(), count);
            const std::size_t bytes = fontis::utf8Length(converted);
            text = work.reserve(bytes);
            text[fontis::utf16ToUtf8(converted, text, bytes)] = '\0';
        }
    }
    return text;
}

}  // namespace feedtext
