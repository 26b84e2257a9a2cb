/*
 * Writes the library's diagnostics as single lines on standard output, each prefixed with "Fontis:
 * ", and checks path lengths against fontis::kMaxPathLength. An over-long path or field name is
 * reported with at most 60 characters of it, escaped for display.
 */
#include "Report.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "fontis/Limits.h"
#include "fontisbase/ShownText.h"

namespace fontis::detail {

void report(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::fputs("Fontis: ", stdout);
    std::vfprintf(stdout, format, args);
    std::fputc('\n', stdout);
    // The flush makes each message appear at once, even when later output stays buffered.
    std::fflush(stdout);
    va_end(args);
}

std::size_t boundedPathLength(const char* path) {
    if (!path) return 0;
    // At most one byte past the bound is read, so an over-long path yields kMaxPathLength + 1
    // without scanning the rest of it.
    const std::size_t length = strnlen(path, fontis::kMaxPathLength + 1);
    if (length > static_cast<std::size_t>(fontis::kMaxPathLength))
        report("field path refused, longer than %d characters: \"%s\"", fontis::kMaxPathLength,
               fontis::shownText(std::string_view(path, length), 60).c_str());
    return length;
}

void refuseLongName(std::string_view name) {
    report("field name refused, longer than %d characters: \"%s\"", fontis::kMaxNameLength,
           fontis::shownText(name, 60).c_str());
}

bool refuseLongPath(const char* path) {
    return boundedPathLength(path) > static_cast<std::size_t>(fontis::kMaxPathLength);
}

}  // namespace fontis::detail
