#include "ConnectionCheck.h"

#include <algorithm>

#include "ReaderText.h"

namespace feedreader {

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string_view unquoted(std::string_view s) {
    if (s.size() >= 2 && ((s.front() == '{' && s.back() == '}') || (s.front() == '"' && s.back() == '"')))
        return trimmed(s.substr(1, s.size() - 2));
    return s;
}

}  // namespace

std::string refusedConnection(std::string_view text, const std::vector<std::string>& installedDrivers) {
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(';', start), text.size());
        const std::string_view item = text.substr(start, end - start);
        start = end + 1;
        const std::size_t eq = item.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = trimmed(item.substr(0, eq));
        if (equalNoCase(key, "LoadExt"))
            return "The connection string item LoadExt is refused: the reader loads no extension.";
        if (equalNoCase(key, "FileDSN") || equalNoCase(key, "SaveFile"))
            return "The connection string item " + std::string(key) + " is refused: name the driver or a DSN.";
        if (equalNoCase(key, "Driver")) {
            const std::string_view driver = unquoted(trimmed(item.substr(eq + 1)));
            const bool installed = std::any_of(installedDrivers.begin(), installedDrivers.end(),
                                               [&](const std::string& name) { return equalNoCase(name, driver); });
            if (!installed)
                return "The driver \"" + std::string(driver) + "\" is no installed ODBC driver.";
        }
    }
    return {};
}

}  // namespace feedreader
