/*
 * Checks one value before it goes into a host command, returning a text that names the first
 * problem found, or null when the value passes.
 */
#include "fontis_shared/HostCommandGuard.h"

namespace fontis {

const char* hostCommandValueProblem(std::string_view value) {
    if (value.size() > kMaxHostCommandValue) return "a value is too long";
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"') return "a value holds a double quote";
        if (c == '\r' || c == '\n') return "a value holds a line end";
        if (c < 0x20 || c == 0x7f) return "a value holds a control character";
    }
    return nullptr;
}

}  // namespace fontis
