#include "fontis_shared/CommandValueGuard.h"

#include <algorithm>
#include <cstdio>

#include "fontis/HostCommandGuard.h"

namespace fontis {

namespace {

bool refuse(const char* who, const char* why) {
    std::printf("%s: value refused for a host command: %s\n", who != nullptr ? who : "Fontis", why);
    return false;
}

// The shared check with double quotes allowed: for a whole line the author
// wrote, or for a value whose quotes are escaped.
bool allowedWithQuotes(std::string_view text, const char* who, std::size_t maxLength) {
    if (text.size() > maxLength) return refuse(who, "too long");
    std::string unquoted(text);
    std::replace(unquoted.begin(), unquoted.end(), '"', '\'');
    if (const char* problem = hostCommandValueProblem(unquoted)) return refuse(who, problem);
    return true;
}

}  // namespace

bool commandValueAllowed(std::string_view value, const char* who, std::size_t maxLength) {
    if (value.size() > maxLength) return refuse(who, "too long");
    if (const char* problem = hostCommandValueProblem(value)) return refuse(who, problem);
    return true;
}

bool commandLineAllowed(std::string_view line, const char* who, std::size_t maxLength) {
    return allowedWithQuotes(line, who, maxLength);
}

// Quotes are escaped here, so only the rest of the shared check applies.
bool quoteCommandArgument(std::string_view value, std::string& quoted, const char* who, std::size_t maxLength) {
    if (!allowedWithQuotes(value, who, maxLength)) return false;
    quoted.assign(1, '"');
    for (char c : value) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    return true;
}

}  // namespace fontis
