#include "listed_secrets.h"

#include <algorithm>
#include <cctype>

namespace kestra::host {

namespace {

constexpr std::string_view kHidden = "***";

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool names_any(const std::string& lowered, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return lowered.find(w) != std::string::npos; });
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Each "Name: value" line keeps its name; a line without a colon is hidden whole.
std::string hide_header_values(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        const bool cr = !line.empty() && line.back() == '\r';
        if (cr) line.remove_suffix(1);
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos)
            out.append(line.substr(0, colon + 1)).append(" ").append(kHidden);
        else if (!line.empty())
            out.append(kHidden);
        if (cr) out += '\r';
        if (end == std::string_view::npos) break;
        out += '\n';
        text.remove_prefix(end + 1);
    }
    return out;
}

// "scheme://user:password@host" keeps the user and the host.
void hide_url_passwords(std::string& text) {
    for (std::size_t at = text.find("://"); at != std::string::npos; at = text.find("://", at + 1)) {
        const std::size_t start = at + 3;
        std::size_t end = start;
        while (end < text.size() && !is_blank(text[end]) && text[end] != '/' && text[end] != '?' && text[end] != '#')
            ++end;
        const std::size_t sign = text.rfind('@', end == start ? start : end - 1);
        if (sign == std::string::npos || sign < start) continue;
        const std::size_t colon = text.find(':', start);
        if (colon == std::string::npos || colon > sign) continue;
        text.replace(colon + 1, sign - colon - 1, kHidden);
    }
}

// "PWD=secret;" and "password=secret" items of a connection string or a URL's
// query; a value in braces runs to the closing brace.
void hide_connection_passwords(std::string& text) {
    for (std::size_t eq = text.find('='); eq != std::string::npos; eq = text.find('=', eq + 1)) {
        std::size_t key = eq;
        while (key > 0 && (std::isalnum(static_cast<unsigned char>(text[key - 1])) || text[key - 1] == '_')) --key;
        const std::string name = lower(text.substr(key, eq - key));
        if (name != "pwd" && name != "password" && name != "passwd") continue;
        // The item ends where its kind of list separates items: ";" in ODBC strings,
        // also a blank in "key=value key=value" strings, "&" in a URL's query.
        const char before = key > 0 ? text[key - 1] : ';';
        const bool inQuery = before == '?' || before == '&';
        auto ends = [&](char c) {
            if (inQuery) return c == '&' || c == '#';
            return c == ';' || (is_blank(before) && is_blank(c));
        };
        std::size_t end = eq + 1;
        if (end < text.size() && text[end] == '{') {
            const std::size_t close = text.find('}', end);
            end = close == std::string::npos ? text.size() : close + 1;
        } else {
            while (end < text.size() && !ends(text[end])) ++end;
        }
        if (end == eq + 1) continue;
        text.replace(eq + 1, end - eq - 1, kHidden);
    }
}

}  // namespace

std::string listed_param_value(std::string_view name, std::string_view value, bool text) {
    if (!text) return std::string(value);
    const std::string lowered = lower(name);
    if (names_any(lowered, {"password", "passwd", "pwd", "secret", "token"}))
        return value.empty() ? std::string() : std::string(kHidden);
    if (lowered.find("header") != std::string::npos) return hide_header_values(value);
    std::string out(value);
    hide_url_passwords(out);
    hide_connection_passwords(out);
    return out;
}

}  // namespace kestra::host
