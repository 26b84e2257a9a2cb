#include "fontis/CaseTable.h"

#include "tables/TextLines.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace fontis_text;

namespace {

constexpr std::size_t kLineBuffer = 1024;

// A code of the table, or 0 for none (empty, not hexadecimal, zero, or
// outside the 16-bit range).
char16_t readCode(const std::string& field) {
    if (field.empty()) return 0;
    char* end = nullptr;
    const unsigned long v = std::strtoul(field.c_str(), &end, 16);
    if (end == field.c_str() || v == 0 || v >= 0x10000) return 0;
    return static_cast<char16_t>(v);
}

bool convert(const std::map<char16_t, char16_t>& map, char16_t* c) {
    if (c == nullptr) return false;
    auto it = map.find(*c);
    if (it == map.end()) return false;
    *c = it->second;
    return true;
}

bool convertWide(const std::map<char16_t, char16_t>& map, wchar_t* c) {
    if (c == nullptr || *c < 0 || static_cast<unsigned long>(*c) >= 0x10000) return false;
    char16_t u = static_cast<char16_t>(*c);
    if (!convert(map, &u)) return false;
    *c = static_cast<wchar_t>(u);
    return true;
}

}  // namespace

CaseTable::CaseTable(const char* path) { readFile(path); }

bool CaseTable::readFile(const char* path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path, "rb"), &std::fclose);
    if (!f) return false;
    std::string line;
    while (readLine(f.get(), kLineBuffer, line)) {
        if (line[0] == '#') continue;
        // The lower-case mapping is the second-to-last field because the line
        // end forms the last one; a last line without it gets one, so it reads
        // like every other line.
        if (line.back() != '\n' && std::feof(f.get())) line.push_back('\n');
        const std::vector<std::string> fields = splitFields(line, ';', 64);
        if (fields.size() < 2) continue;
        const char16_t upper = readCode(fields.front());
        const char16_t lower = readCode(fields[fields.size() - 2]);
        if (upper == 0 || lower == 0) continue;
        m_lowerToUpper.emplace(lower, upper);
        m_upperToLower.emplace(upper, lower);
    }
    return true;
}

bool CaseTable::toUpper(char16_t* c) const { return convert(m_lowerToUpper, c); }
bool CaseTable::toLower(char16_t* c) const { return convert(m_upperToLower, c); }
bool CaseTable::toUpper(wchar_t* c) const { return convertWide(m_lowerToUpper, c); }
bool CaseTable::toLower(wchar_t* c) const { return convertWide(m_upperToLower, c); }
