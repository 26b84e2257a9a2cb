#include "Report.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "fontis/Limits.h"
#include "fontis/ShownText.h"

namespace fontis::detail {

void report(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::fputs("Fontis: ", stdout);
    std::vfprintf(stdout, format, args);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    va_end(args);
}

bool refuseLongPath(const char* path) {
    if (!path) return false;
    const std::size_t length = strnlen(path, fontis::kMaxPathLength + 1);
    if (length <= static_cast<std::size_t>(fontis::kMaxPathLength)) return false;
    report("field path refused, longer than %d characters: \"%s\"", fontis::kMaxPathLength,
           fontis::shownText(std::string_view(path, length), 60).c_str());
    return true;
}

}  // namespace fontis::detail
