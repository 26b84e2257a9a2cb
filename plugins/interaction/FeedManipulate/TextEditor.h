#pragma once
// The in-place text editor: one text with a cursor, changed key by key as a
// keyboard types into it (virtual-key codes). Lines end at every line feed
// and every carriage return; the cursor's line counts from 1, its column
// from 0. The text is kept as characters (a UTF-8 sequence, or a byte that
// begins none), so deleting never splits one and the text goes back byte for
// byte as it came; the column counts characters.

#include <cstddef>
#include <string>
#include <vector>

namespace feed_manipulate {

class TextEditor {
public:
    enum class KeyResult {
        Unused,   // not an editing key
        Used,     // an editing key that changed nothing (Home at the start, ...)
        Changed,  // the text changed or the cursor moved
    };

    // Takes the text; the cursor goes to the end of the last line.
    void load(const char* text);
    void clear();
    KeyResult applyKey(int key, bool shift);

    std::string text() const;
    int line() const;
    int column() const;
    std::size_t characters() const { return m_chars.size(); }

private:
    std::vector<std::size_t> lineStarts() const;
    void insert(int code);

    std::vector<std::string> m_chars;
    std::size_t m_cursor = 0;  // index of the character after the cursor
};

// The character a key types, or 0 for a key that types none (Shift chooses
// the upper row). Exposed for the table test.
int typedCode(int key, bool shift);

}  // namespace feed_manipulate
