// Fuzz target: values of the keyboard variable (plugins/output/FeedKeyText/
// KeyEditing.cpp) and the edits they make. Links KeyEditing.cpp.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "KeyEditing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view value(reinterpret_cast<const char*>(data), size);
    const feedkeytext::KeyEvent event = feedkeytext::parseKeyEvent(value);
    // The edited text starts as the first half of the value, so its size is at most size / 2.
    std::string text(value.substr(0, size / 2));
    char c = 0;
    // Any non-zero down counts as pressed, and roleOf may write the character into c; other roles
    // leave the text unchanged.
    switch (feedkeytext::roleOf(event.code, event.down != 0, &c)) {
        case feedkeytext::KeyRole::Character:
            feedkeytext::appendCharacter(text, c);
            break;
        case feedkeytext::KeyRole::Backspace:
            feedkeytext::removeLastCharacter(text);
            break;
        default:
            break;
    }
    // The edit may add at most one byte to the half it started from.
    if (text.size() > size / 2 + 1) __builtin_trap();
    return 0;
}
