/*
 * Turns keyboard-variable values into key events and uses them to edit a text buffer.
 * parseKeyEvent first matches the three whole control words and otherwise reads two integers.
 * roleOf maps a virtual-key code to a role and a character. appendCharacter and
 * removeLastCharacter keep the buffer within kMaxEditLength and never split a UTF-8 sequence.
 */
#include "KeyEditing.h"

#include <charconv>

namespace feedkeytext {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// An integer as "%d" reads it: white space, a sign, digits. False when there
// is none or it does not fit an int.
bool readInt(std::string_view& rest, int& out) {
    std::size_t i = 0;
    while (i < rest.size() && isSpace(rest[i])) ++i;
    // A leading '+' is skipped by hand because from_chars accepts only '-'; so "  +65 1" reads 65.
    if (i < rest.size() && rest[i] == '+') ++i;
    const char* begin = rest.data() + i;
    const char* end = rest.data() + rest.size();
    const auto [stop, error] = std::from_chars(begin, end, out);
    if (error != std::errc() || stop == begin) return false;
    // Drops everything up to where the digits stopped, so the second read starts after the first
    // number.
    rest.remove_prefix(static_cast<std::size_t>(stop - rest.data()));
    return true;
}

}  // namespace

KeyEvent parseKeyEvent(std::string_view value) {
    KeyEvent e;
    if (value == "FOCUS") {
        e.kind = KeyEvent::Kind::Focus;
    } else if (value == "DEFOCUS") {
        e.kind = KeyEvent::Kind::Defocus;
    } else if (value == "CLEAR") {
        e.kind = KeyEvent::Kind::Clear;
    } else {
        std::string_view rest = value;
        // Both integers must parse: "65" alone stays None, and any text after the second number is
        // ignored.
        if (readInt(rest, e.code) && readInt(rest, e.down)) e.kind = KeyEvent::Kind::Key;
    }
    return e;
}

KeyRole roleOf(int code, bool shiftDown, char* out) {
    if (code == 16) return KeyRole::Shift;
    if (code == 17) return KeyRole::Ctrl;
    if (code == 13) return KeyRole::Enter;
    if (code == 8) return KeyRole::Backspace;
    char c = 0;
    // Codes 65..90 are the upper-case ASCII letters, and adding 32 gives lower case: 65 becomes
    // 'a' unless shift is down.
    if (code >= 65 && code <= 90)
        c = static_cast<char>(shiftDown ? code : code + 32);
    else if ((code >= 48 && code <= 57) || code == 32)
        c = static_cast<char>(code);
    else
        return KeyRole::Ignored;
    if (out != nullptr) *out = c;
    return KeyRole::Character;
}

bool appendCharacter(std::string& text, char c) {
    // The limit is checked as "at least", so a geometry text already longer than 99 characters
    // also refuses new characters.
    if (text.size() >= kMaxEditLength) return false;
    text += c;
    return true;
}

void removeLastCharacter(std::string& text) {
    if (text.empty()) return;
    std::size_t n = text.size() - 1;
    // Continuation bytes belong to the character that starts before them.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    text.resize(n);
}

}  // namespace feedkeytext
