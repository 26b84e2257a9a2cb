#include "fontis_shared/CommandValueGuard.h"

#include <cstdio>

namespace fontis {

namespace {

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

bool refuse(const char* who, const char* why) {
    std::printf("%s: value refused for a host command: %s\n", who != nullptr ? who : "Fontis", why);
    return false;
}

}  // namespace

bool commandValueAllowed(std::string_view value, const char* who, std::size_t maxLength) {
    if (value.size() > maxLength) return refuse(who, "too long");
    for (unsigned char c : value) {
        if (c == '"') return refuse(who, "it holds a double quote");
        if (isControl(c)) return refuse(who, "it holds a control character");
    }
    return true;
}

bool quoteCommandArgument(std::string_view value, std::string& quoted, const char* who, std::size_t maxLength) {
    if (value.size() > maxLength) return refuse(who, "too long");
    quoted.assign(1, '"');
    for (unsigned char c : value) {
        if (isControl(c)) return refuse(who, "it holds a control character");
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += static_cast<char>(c);
    }
    quoted += '"';
    return true;
}

}  // namespace fontis
