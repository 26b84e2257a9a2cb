// The host's printf family: everything goes into the console log.
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "host_state.h"
#include "kestra/host_api.h"

using namespace kestra::host;

namespace {

// Encodes one code point as UTF-8 in one to four bytes. For example, U+00E9 is below 0x800, so it
// gives 0xC0|(0xE9>>6) = 0xC3, then 0x80|(0xE9&0x3F) = 0xA9.
void append_utf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Measures first on a copy of args, since a va_list can be read only once, then formats into a
// buffer one byte longer for the terminator. The string is then cut to n, and the text is logged.
// A null format logs nothing and returns 0.
int narrow(const char* format, va_list args) {
    if (!format) return 0;
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) return n;
    std::string text(size_t(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(size_t(n));
    state().print(std::move(text));
    return n;
}

int wide(const wchar_t* format, va_list args) {
    if (!format) return 0;
    // vswprintf does not report the size it needs. The buffer grows fourfold from 256 wide
    // characters until the text fits or the buffer reaches 1<<20, and at that point -1 is returned
    // without logging.
    std::vector<wchar_t> buf(256);
    int n;
    for (;;) {
        va_list copy;
        va_copy(copy, args);
        n = std::vswprintf(buf.data(), buf.size(), format, copy);
        va_end(copy);
        if (n >= 0 || buf.size() >= (1u << 20)) break;
        buf.resize(buf.size() * 4);  // vswprintf gives -1 when the buffer is short
    }
    if (n < 0) return n;
    std::string text;
    // Each wchar_t is taken as one code point and encoded as UTF-8 before it goes into the same
    // console log as the narrow text.
    for (int i = 0; i < n; ++i) append_utf8(text, uint32_t(buf[i]));
    state().print(std::move(text));
    return n;
}

}  // namespace

extern "C" {

// The return value is what the formatting call counted: bytes for the narrow forms, and wide
// characters, not UTF-8 bytes, for the wide forms.
int _kestraprintf(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    int n = narrow(format, ap);
    va_end(ap);
    return n;
}

int _kestrawprintf(const wchar_t* format, ...) {
    va_list ap;
    va_start(ap, format);
    int n = wide(format, ap);
    va_end(ap);
    return n;
}

// The va_list forms pass the caller's list straight on. narrow and wide read it through copies
// where they need more than one pass.
int _kestravprintf(const char* format, va_list args) { return narrow(format, args); }
int _kestravwprintf(const wchar_t* format, va_list args) { return wide(format, args); }

}  // extern "C"
