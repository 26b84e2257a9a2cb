#include "fontis_shared/PoolText.h"

#include <cstdio>

#include "fontis/Limits.h"

namespace fontis {

bool isPoolPathName(std::string_view name) {
    if (name.empty() || name.size() > static_cast<std::size_t>(kMaxPathLength)) return false;
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F) return false;
        switch (c) {
            case ';':
            case '=':
            case ',':
            case '"':
            case '\'':
            case '{':
            case '}':
                return false;
            default:
                break;
        }
    }
    return true;
}

std::optional<std::string> numberAssignment(std::string_view name, double value) {
    if (!isPoolPathName(name)) return std::nullopt;
    char number[400];
    std::snprintf(number, sizeof number, "%f", value);
    std::string out(name);
    out += '=';
    out += number;
    out += ';';
    return out;
}

}  // namespace fontis
