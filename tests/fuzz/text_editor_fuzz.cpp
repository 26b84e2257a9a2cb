// Fuzz target: the in-place text editor of the manipulation plug-in
// (plugins/interaction/FeedManipulate/TextEditor.cpp) with any text from a
// text geometry and any keys. The input's first byte says where the text ends;
// every later byte is a key (the top bit: Shift held; 96 to 127 stand for the
// codes from 192 up). Links TextEditor.cpp.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "TextEditor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::size_t textEnd = 1 + std::min<std::size_t>(data[0], size - 1);
    const std::string text(reinterpret_cast<const char*>(data + 1), textEnd - 1);
    feed_manipulate::TextEditor editor;
    editor.load(text.c_str());
    // A text goes back byte for byte up to its first terminator.
    if (editor.text() != std::string(text.c_str())) __builtin_trap();
    std::size_t grown = 0;
    for (std::size_t i = textEnd; i < size; ++i) {
        const int low = data[i] & 0x7F;
        const int key = low >= 96 ? 192 + (low - 96) : low;
        if (editor.applyKey(key, (data[i] & 0x80) != 0) != feed_manipulate::TextEditor::KeyResult::Unused) ++grown;
        if (editor.line() < 1 || editor.column() < 0) __builtin_trap();
    }
    if (editor.text().size() > text.size() + 2 * grown) __builtin_trap();
    return 0;
}
