/*
 * Checks a substituted value before it goes into a host command: null if it passes, else a reason
 * (too long, double quote, control character).
 */
#include "fontis/HostCommandGuard.h"

namespace fontis {

const char* hostCommandValueProblem(std::string_view value) {
    if (value.size() > kMaxHostCommandValue) return "value too long for a host command";
    for (char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"') return "double quote in a host command value";
        if (c < 0x20 || c == 0x7F) return "control character in a host command value";
    }
    return nullptr;
}

}  // namespace fontis
