// The in-place text editor.
#include "TextEditor.h"

#include <algorithm>

namespace feed_manipulate {

namespace {

// Each CR and each LF ends a line on its own, so "a\r\nb" has three lines, the middle one empty.
bool isLineEnd(const std::string& c) { return c == "\n" || c == "\r"; }

// Length of the valid UTF-8 sequence at text[i]; 1 for a byte that begins none.
std::size_t sequenceLength(const unsigned char* text, std::size_t i, std::size_t size) {
    // Lead patterns 0xxxxxxx, 110xxxxx, 1110xxxx and 11110xxx give 1 to 4 bytes. A sequence cut
    // off at the end, or broken by a byte not of the form 10xxxxxx, falls back to 1, leaving the
    // following bytes as characters of their own: C3 A9 gives 2, C3 41 gives 1 and then 'A'.
    const unsigned char lead = text[i];
    std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (n <= 1 || i + n > size) return 1;
    for (std::size_t k = 1; k < n; ++k)
        if ((text[i + k] & 0xC0) != 0x80) return 1;
    return n;
}

// A code of 0x80 or more splits into 110xxxxx 10xxxxxx; 0xE9 gives C3 A9.
std::string encode(int code) {
    if (code < 0x80) return std::string(1, static_cast<char>(code));
    // Codes above 127 are Latin-1 characters: two bytes in UTF-8.
    return {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
}

struct ShiftedKey {
    int key, shifted;
};
// Searched in order; a key neither listed here nor a letter types nothing.
constexpr ShiftedKey kShifted[] = {{44, 60},  {45, 95},  {47, 63},  {48, 41},  {49, 33},  {50, 64},
                                   {51, 35},  {52, 36},  {53, 37},  {54, 94},  {55, 38},  {56, 42},
                                   {57, 40},  {59, 58},  {61, 43},  {91, 123}, {92, 124}, {93, 125},
                                   {96, 126}, {192, 96}, {219, 91}, {220, 92}, {221, 93}};

}  // namespace

// Key 13 inserts a line feed. For letters, Shift keeps the key code and no Shift adds 32, so 65
// gives 97.
int typedCode(int key, bool shift) {
    if (key == 13) return 10;
    if (key == 32) return 32;
    if (key >= 65 && key <= 90) return shift ? key : key + 32;
    for (const ShiftedKey& k : kShifted)
        if (k.key == key) return shift ? k.shifted : key;
    return 0;
}

// A null text loads as empty. Each character becomes its own string, and the cursor is set to the
// count of characters.
void TextEditor::load(const char* text) {
    m_chars.clear();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text != nullptr ? text : "");
    const std::size_t size = std::char_traits<char>::length(reinterpret_cast<const char*>(bytes));
    for (std::size_t i = 0; i < size;) {
        const std::size_t n = sequenceLength(bytes, i, size);
        m_chars.emplace_back(reinterpret_cast<const char*>(bytes + i), n);
        i += n;
    }
    m_cursor = m_chars.size();
}

void TextEditor::clear() {
    m_chars.clear();
    m_cursor = 0;
}

std::string TextEditor::text() const {
    std::string out;
    for (const std::string& c : m_chars) out += c;
    return out;
}

// Always starts with 0, so even empty text has one line; each line end adds the index after it.
// "ab\ncd" gives {0, 3}.
std::vector<std::size_t> TextEditor::lineStarts() const {
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < m_chars.size(); ++i)
        if (isLineEnd(m_chars[i])) starts.push_back(i + 1);
    return starts;
}

int TextEditor::line() const {
    const auto starts = lineStarts();
    return static_cast<int>(std::upper_bound(starts.begin(), starts.end(), m_cursor) - starts.begin());
}

int TextEditor::column() const {
    const auto starts = lineStarts();
    return static_cast<int>(m_cursor - starts[static_cast<std::size_t>(line() - 1)]);
}

void TextEditor::insert(int code) {
    m_chars.insert(m_chars.begin() + static_cast<std::ptrdiff_t>(m_cursor), encode(code));
    ++m_cursor;
}

TextEditor::KeyResult TextEditor::applyKey(int key, bool shift) {
    const std::vector<std::string> before = m_chars;
    const std::size_t cursorBefore = m_cursor;
    const auto starts = lineStarts();
    const std::size_t lines = starts.size();
    const std::size_t current = static_cast<std::size_t>(line());  // from 1
    // For a 1-based line, the index of its line-end character, or the size for the last line; in
    // "ab\ncd", lineEnd(1) is 2 and lineEnd(2) is 5.
    auto lineEnd = [&](std::size_t l) { return l < lines ? starts[l] - 1 : m_chars.size(); };
    // Keeps the column, clamped to the end of the target line: in "abcd\nx", Down from column 4
    // gives min(5 + 4, 6) = 6.
    auto moveToLine = [&](std::size_t l) {
        const std::size_t column = m_cursor - starts[current - 1];
        m_cursor = std::min(starts[l - 1] + column, lineEnd(l));
    };
    switch (key) {
        case 8:  // BackSpace
            if (m_cursor > 0) m_chars.erase(m_chars.begin() + static_cast<std::ptrdiff_t>(--m_cursor));
            break;
        case 46:  // Delete
            if (m_cursor < m_chars.size()) m_chars.erase(m_chars.begin() + static_cast<std::ptrdiff_t>(m_cursor));
            break;
        case 35:  // End
            m_cursor = lineEnd(current);
            break;
        case 36:  // Home
            m_cursor = starts[current - 1];
            break;
        case 37:  // Left: before the first column, the end of the previous line
            if (m_cursor > 0) --m_cursor;
            break;
        case 39:  // Right: past the end, the start of the next line
            if (m_cursor < m_chars.size()) ++m_cursor;
            break;
        case 38:  // Up
            if (current > 1) moveToLine(current - 1);
            break;
        case 40:  // Down
            if (current < lines) moveToLine(current + 1);
            break;
        default: {
            const int code = typedCode(key, shift);
            // Returns before anything changes, so no snapshot comparison is needed.
            if (code == 0) return KeyResult::Unused;
            insert(code);
            break;
        }
    }
    // Compares against the snapshot, so Backspace at 0 or Home at a line start reports Used.
    return m_chars != before || m_cursor != cursorBefore ? KeyResult::Changed : KeyResult::Used;
}

}  // namespace feed_manipulate
