#include "ExcelSource.h"

#include <cctype>

namespace feedreader {

namespace {

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string connectionValue(std::string_view text, std::string_view key) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t eq = text.find('=', i);
        if (eq == std::string_view::npos) break;
        std::string_view name = text.substr(i, eq - i);
        // Text without '=' before the key belongs to no item.
        if (const std::size_t cut = name.rfind(';'); cut != std::string_view::npos) name.remove_prefix(cut + 1);
        name = trimmed(name);
        std::size_t v = eq + 1;
        while (v < text.size() && text[v] == ' ') ++v;
        std::string value;
        std::size_t next;
        if (v < text.size() && (text[v] == '"' || text[v] == '{')) {
            // A quoted value; a doubled closing character stands for itself.
            const char close = text[v] == '"' ? '"' : '}';
            std::size_t k = v + 1;
            for (; k < text.size(); ++k) {
                if (text[k] != close) {
                    value += text[k];
                } else if (k + 1 < text.size() && text[k + 1] == close) {
                    value += close;
                    ++k;
                } else {
                    break;
                }
            }
            next = text.find(';', k);
        } else {
            next = text.find(';', v);
            value = std::string(trimmed(text.substr(v, next == std::string_view::npos ? next : next - v)));
        }
        if (equalNoCase(name, key)) return value;
        if (next == std::string_view::npos) break;
        i = next + 1;
    }
    return {};
}

bool isExcelConnection(std::string_view connectionString) {
    const std::string provider = connectionValue(connectionString, "Provider");
    constexpr std::string_view ace = "Microsoft.ACE.OLEDB";
    return provider.size() >= ace.size() && equalNoCase(std::string_view(provider).substr(0, ace.size()), ace);
}

bool openExcel(const ReaderOptions&, odbc::Connection&, std::string& error) {
    error += "The Excel reader is not available.\n";
    return false;
}

}  // namespace feedreader
