#include "fontis_shared/PoolText.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "fontis/Limits.h"

namespace fontis {

namespace {

// A character that ends or reshapes a statement, or (unquoted) a value.
constexpr bool breaksStatement(char c) {
    switch (c) {
        case ';':
        case '=':
        case ',':
        case '"':
        case '{':
        case '}':
            return true;
        default:
            return false;
    }
}

constexpr bool isControl(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c < 0x20 || c == 0x7F;
}

bool fitsPath(std::string_view name) {
    return !name.empty() && name.size() <= static_cast<std::size_t>(kMaxPathLength);
}

// For each byte: whether a path name may hold it, a field name, and a key.
constexpr std::uint8_t kNotInPath = 1, kNotInField = 2, kNotInKey = 4;
constexpr std::array<std::uint8_t, 256> kRefused = [] {
    std::array<std::uint8_t, 256> refused{};
    for (int i = 0; i < 256; ++i) {
        const char c = static_cast<char>(i);
        if (isControl(c) || breaksStatement(c))
            refused[static_cast<std::size_t>(i)] = kNotInPath | kNotInField | kNotInKey;
        else if (c == ' ' || c == '\'')
            refused[static_cast<std::size_t>(i)] = kNotInPath | kNotInField;
        else if (c == '/' || c == '[' || c == ']' || c == ':')
            refused[static_cast<std::size_t>(i)] = kNotInField | kNotInKey;
        else if (c == '*')
            refused[static_cast<std::size_t>(i)] = kNotInField;
    }
    return refused;
}();

bool holdsNone(std::string_view name, std::uint8_t refusal) {
    for (char c : name)
        if (kRefused[static_cast<unsigned char>(c)] & refusal) return false;
    return true;
}

// Whether the text holds a double quote or a NUL byte: a short text eight
// bytes at a time, a longer one with the library's wide search.
bool holdsQuoteOrNul(std::string_view text) {
    if (text.size() >= 32)
        return std::memchr(text.data(), '"', text.size()) || std::memchr(text.data(), '\0', text.size());
    constexpr std::uint64_t kOnes = 0x0101010101010101u, kHigh = 0x8080808080808080u, kQuotes = kOnes * '"';
    const auto anyZeroByte = [](std::uint64_t w) { return ((w - kOnes) & ~w & kHigh) != 0; };
    const char* p = text.data();
    std::size_t n = text.size();
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        if (anyZeroByte(w) || anyZeroByte(w ^ kQuotes)) return true;
    }
    for (; n > 0; ++p, --n)
        if (*p == '"' || *p == '\0') return true;
    return false;
}

}  // namespace

bool isAssignablePath(std::string_view path) {
    if (!fitsPath(path)) return false;
    const std::size_t first = path.find_first_not_of(" \t");
    if (first == std::string_view::npos || path[first] == '#') return false;
    for (char c : path)
        if (isControl(c) || breaksStatement(c)) return false;
    return true;
}

bool isPoolPathName(std::string_view name) { return fitsPath(name) && holdsNone(name, kNotInPath); }

bool isPoolFieldName(std::string_view name) { return fitsPath(name) && holdsNone(name, kNotInField); }

std::string_view poolKey(std::string_view text) {
    constexpr std::string_view kWhite = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kWhite);
    if (first == std::string_view::npos) return {};
    const std::string_view key = text.substr(first, text.find_last_not_of(kWhite) - first + 1);
    return holdsNone(key, kNotInKey) ? key : std::string_view();
}

bool appendKeyedPath(std::string& out, std::string_view table, std::string_view key) {
    const std::string_view carried = poolKey(key);
    if (carried.empty() || table.size() + carried.size() + 2 > static_cast<std::size_t>(kMaxPathLength)) return false;
    out.append(table);
    out += '[';
    out.append(carried);
    out += ']';
    return true;
}

bool appendAssignment(std::string& out, std::string_view path, std::string_view value) {
    if (!isAssignablePath(path)) return false;
    out.append(path);
    out += '=';
    appendQuotedValue(out, value);
    out += ';';
    return true;
}

std::optional<std::string> numberAssignment(std::string_view name, double value) {
    if (!isPoolPathName(name)) return std::nullopt;
    char number[400];
    std::snprintf(number, sizeof number, "%f", value);
    std::string out(name);
    out += '=';
    out += number;
    out += ';';
    return out;
}

void appendQuotedValue(std::string& out, std::string_view text) {
    out += "\"\"";
    // Most texts hold neither a quote nor a NUL: they go as they are, at once.
    if (!holdsQuoteOrNul(text)) {
        out += text;
        out += "\"\"";
        return;
    }
    // Decided on the text as written, after NUL bytes are gone: a quote written
    // right after a kept quote would make a pair and end the stretch. The
    // runs between quotes and NULs go at once.
    bool afterQuote = false;
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '"' && c != '\0') continue;
        if (i > run) {
            out.append(text.data() + run, i - run);
            afterQuote = false;
        }
        run = i + 1;
        if (c == '\0') continue;
        out += afterQuote ? '\'' : '"';
        afterQuote = !afterQuote;
    }
    out.append(text.data() + run, text.size() - run);
    out += "\"\"";
}

}  // namespace fontis
