// Variant values in their text form, host lists of byte strings, and the
// list-text split.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host_state.h"
#include "kestra/host_api.h"
#include "shared_memory_state.h"

namespace kestra::host {

namespace {

// A malloc'ed, NUL-terminated copy the receiver releases with free; allocation failure aborts
// instead of returning null.
char* malloc_text(const std::string& s) {
    char* out = static_cast<char*>(std::malloc(s.size() + 1));
    if (!out) std::abort();
    std::memcpy(out, s.data(), s.size());
    out[s.size()] = 0;
    return out;
}

// The kind letter of a variant text, 0 for a text without one (a string).
char kind_of(const std::string& v) {
    // "i:42" gives 'i'; "x:1" or "hello" give 0, so their whole text is the body.
    if (v.size() >= 2 && v[1] == ':' && std::strchr("bidvmcs", v[0])) return v[0];
    return 0;
}

// *out := a malloc'ed copy of the text.
int32_t put(char** out, const std::string& text) {
    if (!out) return 0;
    *out = malloc_text(text);
    return 1;
}

// "i:42" gives "42", "hello" stays "hello", "s:" gives "".
std::string body_of(const std::string& v) { return kind_of(v) ? v.substr(2) : v; }

std::string number(double v) {
    char buf[64];
    // 17 significant digits let any double read back to the same value.
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// Reads n numbers separated by blanks; false unless exactly n are there.
bool numbers(const std::string& text, double* out, int n) {
    // strtod skips leading blanks itself; after the nth number only spaces may follow. With n = 3,
    // "1 2 3" passes while "1 2" and "1 2 3 4" fail.
    const char* p = text.c_str();
    for (int i = 0; i < n; ++i) {
        char* end = nullptr;
        out[i] = std::strtod(p, &end);
        if (end == p) return false;
        p = end;
    }
    while (*p == ' ') ++p;
    return *p == 0;
}

}  // namespace

// The "s:" prefix keeps a text such as "i:5" a string: "s:i:5" reads back as "i:5".
std::string variant_of_string(const std::string& text) { return "s:" + text; }
std::string string_of_variant(const std::string& variant) { return body_of(variant); }

// Each item is copied with its NUL, and length and capacity count that byte ("ab" gives 3). No
// items leave data null and both counts 0.
void fill_host_list(kestra_byte_string_list& out, const std::vector<std::string>& items) {
    out.data = nullptr;
    out.count = out.capacity = 0;
    if (items.empty()) return;
    out.data = static_cast<kestra_byte_string*>(std::calloc(items.size(), sizeof(kestra_byte_string)));
    if (!out.data) std::abort();
    for (size_t i = 0; i < items.size(); ++i) {
        out.data[i].data = malloc_text(items[i]);
        out.data[i].length = out.data[i].capacity = items[i].size() + 1;
    }
    out.count = out.capacity = items.size();
}

}  // namespace kestra::host

using namespace kestra::host;

extern "C" {

int32_t _api__variant_variable_init_bool(uint8_t flag, char** out) { return put(out, flag ? "b:1" : "b:0"); }
int32_t _api__variant_variable_init_int(int32_t value, char** out) { return put(out, "i:" + std::to_string(value)); }
int32_t _api__variant_variable_init_double(double value, char** out) { return put(out, "d:" + number(value)); }

int32_t _api__variant_variable_init_vertex(const kestra_vertex* v, char** out) {
    // A null vertex becomes the origin.
    if (!v) return put(out, "v:0 0 0");
    return put(out, "v:" + number(v->x) + " " + number(v->y) + " " + number(v->z));
}

int32_t _api__variant_variable_init_matrix(const float* m, char** out) {
    std::string s = "m:";
    // With no matrix, i % 5 == 0 picks indices 0, 5, 10 and 15, the diagonal, giving the identity.
    for (int i = 0; i < 16; ++i) s += (i ? " " : "") + number(m ? m[i] : (i % 5 == 0 ? 1.0 : 0.0));
    return put(out, s);
}

int32_t _api__variant_variable_init_color(uint32_t value, char** out) {
    char buf[32];
    // Always eight hex digits after "0x".
    std::snprintf(buf, sizeof buf, "c:0x%08x", value);
    return put(out, buf);
}

int32_t _api__variant_variable_init_string(const char* text, char** out) {
    return put(out, variant_of_string(text ? text : ""));
}

// The kind letter is ignored: "i:2" reads as true through the number path, "s:abc" fails.
int32_t _api__variant_variable_get_bool(const char* variant, uint8_t* out) {
    if (!variant || !out) return 0;
    std::string b = body_of(variant);
    if (b == "1" || b == "true")
        *out = 1;
    else if (b == "0" || b == "false")
        *out = 0;
    else {
        double d;
        if (!numbers(b, &d, 1)) return 0;
        *out = d != 0;
    }
    return 1;
}

// Truncates toward zero: "d:3.9" gives 3, "d:-3.9" gives -3, "d:3e10" fails.
int32_t _api__variant_variable_get_int(const char* variant, int32_t* out) {
    double d;
    if (!variant || !out || !numbers(body_of(variant), &d, 1)) return 0;
    // A text from outside may hold any number: one no integer can hold (or a
    // NaN) is no integer.
    if (!(d >= -2147483648.0 && d < 2147483648.0)) return 0;
    *out = int32_t(d);
    return 1;
}

int32_t _api__variant_variable_get_double(const char* variant, double* out) {
    return variant && out && numbers(body_of(variant), out, 1) ? 1 : 0;
}

int32_t _api__variant_variable_get_vertex(const char* variant, kestra_vertex* out) {
    double d[3];
    if (!variant || !out || !numbers(body_of(variant), d, 3)) return 0;
    *out = kestra_vertex{float(d[0]), float(d[1]), float(d[2])};
    return 1;
}

int32_t _api__variant_variable_get_matrix(const char* variant, float* m) {
    double d[16];
    if (!variant || !m || !numbers(body_of(variant), d, 16)) return 0;
    for (int i = 0; i < 16; ++i) m[i] = float(d[i]);
    return 1;
}

// Base 0 accepts "0x" hex, leading-0 octal or decimal, so "c:0x00ff00ff" reads back; the value is
// narrowed to 32 bits.
int32_t _api__variant_variable_get_color(const char* variant, uint32_t* out) {
    if (!variant || !out) return 0;
    std::string b = body_of(variant);
    char* end = nullptr;
    unsigned long v = std::strtoul(b.c_str(), &end, 0);
    if (end == b.c_str() || *end) return 0;
    *out = uint32_t(v);
    return 1;
}

// *out is cleared first so every failure after the out check leaves it null.
int32_t _api__variant_variable_get_string(const char* variant, char** out) {
    if (!out) return 0;
    *out = nullptr;
    if (!variant) return 0;
    *out = malloc_text(string_of_variant(variant));
    return 1;
}

// Braces nest and keep inner braces verbatim, quotes end at the next quote with no escapes: `a {b
// {c}} "d e"` gives "a", "b {c}", "d e". Unbalanced input returns 0 before out is touched.
int32_t _api__tools_tcl_string_split(const char* text, kestra_byte_string_list* out) {
    state().record("_api__tools_tcl_string_split", "%s", text ? text : "(null)");
    if (!text || !out) return 0;
    std::vector<std::string> items;
    const char* p = text;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    for (;;) {
        while (*p && blank(*p)) ++p;
        if (!*p) break;
        std::string item;
        if (*p == '{') {
            int depth = 1;
            for (++p; *p && depth; ++p) {
                if (*p == '{') ++depth;
                // The brace that closes the item breaks out before it is appended or stepped over,
                // so p still points at it.
                if (*p == '}' && --depth == 0) break;
                item += *p;
            }
            // Nonzero depth means the text ended before the braces closed.
            if (depth) return 0;
            ++p;  // the closing brace
        } else if (*p == '"') {
            for (++p; *p && *p != '"'; ++p) item += *p;
            if (!*p) return 0;
            ++p;
        } else {
            while (*p && !blank(*p)) item += *p++;
        }
        items.push_back(std::move(item));
    }
    // Runs only after the whole text parsed, so out is filled all at once or not at all.
    fill_host_list(*out, items);
    return 1;
}

}  // extern "C"
