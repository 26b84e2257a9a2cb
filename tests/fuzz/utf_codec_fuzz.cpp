// Fuzz target: the UTF-8 <-> UTF-16 codec (fontis_shared/Utf16Text.h). The input
// is read both as UTF-8 bytes and as UTF-16 units; the first byte also gives the
// capacity of the bounded forms. Checked: the lengths match the conversions, a
// bounded conversion is a head of the whole one that never splits a character,
// and a text without replacement characters comes back unchanged. The console
// form of the bytes (fontisbase/ShownText.h) holds no control character but a tab
// (nor a byte a terminal of bytes takes for one), and of valid UTF-8 is valid.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fontis_shared/Utf16Text.h"
#include "fontisbase/ShownText.h"
#include "fontisbase/Utf8Decode.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

bool hasReplacement(std::u16string_view u) { return u.find(fontis::kReplacementChar) != std::u16string_view::npos; }

bool isHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void fromUtf8(std::string_view text, std::size_t capacity) {
    const std::u16string whole = fontis::toUtf16(text);
    check(whole.size() == fontis::utf16Length(text));
    const std::string back = fontis::toUtf8(whole);
    check(back.size() == fontis::utf8Length(whole));
    if (!hasReplacement(whole)) check(back == text);
    // What comes back is valid: it converts to the same units again.
    check(fontis::toUtf16(back) == whole);

    std::vector<char16_t> out(capacity + 1);
    std::size_t used = 0;
    const std::size_t n = fontis::utf8ToUtf16(text, out.data(), capacity, &used);
    check(n <= capacity && used <= text.size());
    check(std::u16string_view(out.data(), n) == std::u16string_view(whole).substr(0, n));
    check(fontis::toUtf16(text.substr(0, used)) == std::u16string_view(out.data(), n));
    check(n == 0 || !isHigh(out[n - 1]) || n == whole.size() || !isLow(whole[n]));
    check(used == text.size() || n + 2 > capacity);

    const std::size_t fit = fontis::utf8Fit(text, capacity);
    check(fit <= capacity || fit == text.size());
    check(fit <= text.size());
    if (text.size() > capacity) check(fit + 3 >= capacity);
}

void consoleForm(std::string_view text) {
    const std::string shown = fontis::consoleText(text, '"');
    const auto* bytes = reinterpret_cast<const unsigned char*>(shown.data());
    for (std::size_t at = 0, used = 0; at < shown.size(); at += used) {
        const char32_t c = fontis::decodeUtf8(bytes + at, shown.size() - at, used);
        if (c == fontis::kInvalidUtf8)
            for (std::size_t k = 0; k < used; ++k) check(bytes[at + k] >= 0xA0);
        else
            check((c >= 0x20 && c != 0x7f && (c < 0x80 || c >= 0xA0)) || c == U'\t');
    }
    // A text of valid UTF-8 comes out valid.
    if (fontis::toUtf8(fontis::toUtf16(text)) == text) check(fontis::toUtf8(fontis::toUtf16(shown)) == shown);
    // Every quote is written after a backslash.
    for (std::size_t at = shown.find('"'); at != std::string::npos; at = shown.find('"', at + 1))
        check(at > 0 && shown[at - 1] == '\\');
}

void fromUtf16(std::u16string_view units, std::size_t capacity) {
    const std::string whole = fontis::toUtf8(units);
    check(whole.size() == fontis::utf8Length(units));
    const std::u16string back = fontis::toUtf16(whole);
    if (!hasReplacement(back)) check(back == units);

    std::string out(capacity, '\0');
    std::size_t used = 0;
    const std::size_t n = fontis::utf16ToUtf8(units, out.data(), capacity, &used);
    check(n <= capacity && used <= units.size());
    check(std::string_view(out.data(), n) == std::string_view(whole).substr(0, n));
    check(fontis::toUtf8(units.substr(0, used)) == std::string_view(out.data(), n));
    check(used == units.size() || n + 4 > capacity);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::size_t capacity = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    fromUtf8(bytes, capacity);
    consoleForm(bytes);
    std::u16string units(bytes.size() / 2, u'\0');
    std::memcpy(units.data(), bytes.data(), units.size() * 2);
    fromUtf16(units, capacity);
    return 0;
}
