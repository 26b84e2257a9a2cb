#include "fontis_shared/PoolText.h"

#include "fontis/Limits.h"

namespace fontis {

bool isAssignablePath(std::string_view path) {
    if (path.empty() || path.size() > static_cast<std::size_t>(kMaxPathLength)) return false;
    std::size_t first = path.find_first_not_of(" \t");
    if (first == std::string_view::npos || path[first] == '#') return false;
    for (char c : path) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return false;
        switch (c) {
            case ';':
            case '=':
            case '"':
            case '{':
            case '}':
            case ',':
                return false;
            default:
                break;
        }
    }
    return true;
}

bool isQuotableValue(std::string_view value) {
    if (!value.empty() && (value.front() == '"' || value.back() == '"')) return false;
    return value.find("\"\"") == std::string_view::npos;
}

bool appendAssignment(std::string& out, std::string_view path, std::string_view value) {
    if (!isAssignablePath(path) || !isQuotableValue(value)) return false;
    out.append(path);
    out.append("=\"\"");
    out.append(value);
    out.append("\"\";");
    return true;
}

}  // namespace fontis
