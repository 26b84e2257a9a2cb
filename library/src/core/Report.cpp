#include "Report.h"

#include <cstdarg>
#include <cstdio>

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

}  // namespace fontis::detail
