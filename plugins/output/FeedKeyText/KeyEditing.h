#pragma once
// Key events as the keyboard variables carry them, and the edits they make
// to a text. Pure functions, fed from pool values.

#include <cstddef>
#include <string>
#include <string_view>

namespace feedkeytext {

// What a value of the keyboard variable says.
struct KeyEvent {
    enum class Kind { None, Focus, Defocus, Clear, Key };
    Kind kind = Kind::None;
    int code = 0;  // Windows virtual-key number
    int down = 0;  // non-zero: key down
};

// "FOCUS", "DEFOCUS", "CLEAR" (whole value), or two integers "code down";
// anything else is None.
KeyEvent parseKeyEvent(std::string_view value);

// What a key does.
enum class KeyRole { Ignored, Shift, Ctrl, Character, Enter, Backspace };
// The role of a virtual key; for Character, `out` receives the character
// (letters upper case while shift is down).
KeyRole roleOf(int code, bool shiftDown, char* out);

// The longest text typing makes (a longer text from the geometry is kept,
// but does not grow).
inline constexpr std::size_t kMaxEditLength = 99;

// Appends one character at the end; false when the text is full.
bool appendCharacter(std::string& text, char c);
// Removes the last character (a whole UTF-8 sequence); nothing when empty.
void removeLastCharacter(std::string& text);

}  // namespace feedkeytext
