/*
 * Implements the lookups on a parsed document and writes any value back out as compact JSON. A
 * container's children are reached only through the sibling links, so member and element walk from
 * the first child with no index. appendCompactJson dispatches on the value's kind and recurses
 * into containers. It uses appendEscaped for strings and member names and appendJsonDouble for
 * doubles, and copies Digits values out as the text they were parsed from.
 */
#include "json/JsonDocument.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "json/JsonDocumentBuffers.h"

namespace feedreader {

// The buffers are allocated once here and move with the document; the destructor and moves are
// defaulted in this file because Buffers is complete only after JsonDocumentBuffers.h is included.
JsonDocument::JsonDocument() : m_buffers(std::make_unique<Buffers>()) {}
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

bool isNumber(JsonKind kind) {
    return kind == JsonKind::Signed || kind == JsonKind::Unsigned || kind == JsonKind::Digits ||
           kind == JsonKind::Double;
}

// A linear scan over the object's members that returns the first whose name matches, so a lookup
// costs time in the number of members.
const JsonValue* JsonDocument::member(const JsonValue& v, std::string_view name) const {
    if (v.kind != JsonKind::Object) return nullptr;
    for (const JsonValue& m : children(v))
        if (m.nameView() == name) return &m;
    return nullptr;
}

// The index is checked against size first, so the walk runs only for an element that exists; the
// loop counts it down one sibling at a time, so index 2 of [a,b,c] passes a and b and returns c.
const JsonValue* JsonDocument::element(const JsonValue& v, std::size_t index) const {
    if (v.kind != JsonKind::Array || index >= v.size) return nullptr;
    for (const JsonValue& e : children(v))
        if (index-- == 0) return &e;
    return nullptr;
}

namespace {

// 24 characters hold any 64-bit integer in decimal: the longest, such as the smallest int64 with
// its minus sign, have 20 characters.
template <typename T>
void appendDecimal(T value, std::string& out) {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

// Characters below 0x20, the quote and the backslash are escaped, and every other byte, 0x80 and
// up included, is copied as it is; unescaped stretches are appended in one call each, so a text
// that needs no escape costs a single append.
void appendEscaped(std::string_view text, std::string& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t run = 0;  // the start of the stretch that needs no escape
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        // Flushes the stretch before the character being escaped; run then moves past that
        // character.
        out.append(text.data() + run, i - run);
        run = i + 1;
        out += '\\';
        switch (c) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '\b':
                out += 'b';
                break;
            case '\f':
                out += 'f';
                break;
            case '\n':
                out += 'n';
                break;
            case '\r':
                out += 'r';
                break;
            case '\t':
                out += 't';
                break;
            default:
                out += "u00";
                out += kHex[c >> 4];
                out += kHex[c & 15];
        }
    }
    // The stretch after the last escape, or the whole text when nothing was escaped.
    out.append(text.data() + run, text.size() - run);
    out += '"';
}

// A double as compact JSON has always written it: the shortest digits, in
// plain notation from 1e-5 up to 1e15 (with ".0" on whole numbers), in
// exponent notation with at least two exponent digits otherwise.
void appendJsonDouble(double value, std::string& out) {
    // NaN and the infinities have no JSON form and are written as null.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // The sign is written separately so the digits below are those of the magnitude; -0.0 keeps
    // its sign and comes out as -0.0.
    if (std::signbit(value)) {
        out += '-';
        value = -value;
    }
    if (value == 0) {
        out += "0.0";
        return;
    }
    char buffer[32];
    // Scientific form with no precision given yields the shortest digits that read back as the
    // same double.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (ec != std::errc()) return;
    // "d.ddde±x": the digits without the point, and the exponent.
    const char* e = static_cast<const char*>(std::memchr(buffer, 'e', static_cast<std::size_t>(end - buffer)));
    // digits holds the significant digits without the point: for 1234.5, to_chars gives
    // 1.2345e+03, so digits is 12345 and exponent is 3.
    std::string digits(1, buffer[0]);
    if (buffer[1] == '.') digits.append(buffer + 2, static_cast<std::size_t>(e - buffer - 2));
    int exponent = 0;
    // from_chars does not accept a leading '+', so it is stepped over, while a '-' is left for it
    // to read.
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
    const int k = static_cast<int>(digits.size());
    const int n = exponent + 1;  // the point's place after the first digit
    // Whole numbers with at most 15 integer digits: 1e3 has digits 1 and n 4, so it is written as
    // 1, then three zeros, then .0, giving 1000.0.
    if (k <= n && n <= 15) {
        out += digits;
        out.append(static_cast<std::size_t>(n - k), '0');
        out += ".0";
    } else if (0 < n && n <= 15) {
        out.append(digits, 0, static_cast<std::size_t>(n));
        out += '.';
        out.append(digits, static_cast<std::size_t>(n));
    } else if (-4 < n && n <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-n), '0');
        out += digits;
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'e';
        out += n - 1 < 0 ? '-' : '+';
        const int x = std::abs(n - 1);
        if (x < 10) out += '0';
        out += std::to_string(x);
    }
}

}  // namespace

// The integer overloads share appendDecimal; the path and reader code also use them for numbers
// and counts.
void appendInteger(std::int64_t value, std::string& out) { appendDecimal(value, out); }
void appendInteger(std::uint64_t value, std::string& out) { appendDecimal(value, out); }

// Recurses once per nesting level. Digits values are copied as their own text, so numbers that no
// machine type holds come back unchanged, and members are written in the order of the sibling
// chain.
void appendCompactJson(const JsonDocument& doc, const JsonValue& value, std::string& out) {
    switch (value.kind) {
        case JsonKind::Null:
            out += "null";
            break;
        case JsonKind::Boolean:
            out += value.truth ? "true" : "false";
            break;
        case JsonKind::Signed:
            appendInteger(value.integer, out);
            break;
        case JsonKind::Unsigned:
            appendInteger(value.whole, out);
            break;
        case JsonKind::Digits:
            out += value.textView();
            break;
        case JsonKind::Double:
            appendJsonDouble(value.number, out);
            break;
        case JsonKind::String:
            appendEscaped(value.textView(), out);
            break;
        case JsonKind::Array:
        case JsonKind::Object: {
            const bool object = value.kind == JsonKind::Object;
            out += object ? '{' : '[';
            // first suppresses the comma before the first child, so an empty container is written
            // as {} or [].
            bool first = true;
            for (const JsonValue& c : doc.children(value)) {
                if (!first) out += ',';
                first = false;
                if (object) {
                    appendEscaped(c.nameView(), out);
                    out += ':';
                }
                appendCompactJson(doc, c, out);
            }
            out += object ? '}' : ']';
            break;
        }
    }
}

}  // namespace feedreader
