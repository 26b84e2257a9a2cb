// Fuzz target: the text trim filter (fontis_shared/TrimOptions.h) as the text,
// math-object and shared-memory plug-ins run it on field values. The first two
// bytes switch the steps and give the entry number; the next five lines are the
// markers, the delimiter and the two ranges; the rest is the value. Checked: the
// result is the caller's text (a tail of it) or a terminated text in the
// filter's buffer, and the same options give the same result again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fontis_shared/TrimOptions.h"
#include "fuzz_support.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t flags = data[0];
    const int number = static_cast<int8_t>(data[1]) * 8;  // beyond the parameter's -999..999 too
    std::vector<std::string> lines = fuzz::lines(data + 2, size - 2);
    while (lines.size() < 6) lines.emplace_back();
    std::string value;
    for (std::size_t i = 5; i < lines.size(); ++i) value += (i > 5 ? "\n" : "") + lines[i];

    fontis::TrimOptions o;
    o.Empty = flags & 1;
    o.RemoveUntil = flags & 2;
    o.Until = lines[0].c_str();
    o.RemoveFrom = flags & 4;
    o.From = lines[1].c_str();
    o.ChooseEntry = flags & 8;
    o.Delimiter = lines[2].c_str();
    o.Number = number;
    o.ChooseBytes = flags & 16;
    o.Range = lines[3].c_str();
    o.ChooseLines = flags & 32;
    o.LinesRange = lines[4].c_str();
    if (flags & 64) o.Until = nullptr;

    const char* text = (flags & 128) ? nullptr : value.c_str();
    const char* out = nullptr;
    const bool inText = fontis::applyTrimOptions(text, &out, o);
    check(out != nullptr);
    const std::size_t length = std::strlen(out);
    if (inText && text != nullptr)
        check(out >= text && out + length == text + std::strlen(text));
    else if (!inText)
        check(length < fontis::kTrimBufferSize);
    const std::string first(out);
    const char* again = nullptr;
    fontis::applyTrimOptions(text, &again, o);
    check(first == again);
    return 0;
}
