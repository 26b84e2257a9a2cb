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

}  // namespace

bool commandValueAllowed(std::string_view value, const char* who, std::size_t maxLength) {
    if (value.size() > maxLength) return refuse(who, "too long");
    if (const char* problem = hostCommandValueProblem(value)) return refuse(who, problem);
    return true;
}

bool commandLineAllowed(std::string_view line, const char* who, std::size_t maxLength) {
    if (line.size() > maxLength) return refuse(who, "too long");
    std::string unquoted(line);
    std::replace(unquoted.begin(), unquoted.end(), '"', '\'');
    if (const char* problem = hostCommandValueProblem(unquoted)) return refuse(who, problem);
    return true;
}

// Quotes are escaped here, so only the rest of the shared check applies.
bool quoteCommandArgument(std::string_view value, std::string& quoted, const char* who, std::size_t maxLength) {
    if (value.size() > maxLength) return refuse(who, "too long");
    std::string unquoted(value);
    std::replace(unquoted.begin(), unquoted.end(), '"', '\'');
    if (const char* problem = hostCommandValueProblem(unquoted)) return refuse(who, problem);
    quoted.assign(1, '"');
    for (char c : value) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    return true;
}

}  // namespace fontis
