/*
 * Reads key=value lines of an ini file into a FontisConfig. readFile passes each line to
 * applyLine, which matches the key case-insensitively as a prefix and reads the value as an
 * integer, a flag (non-zero is true) or a folder. Comment lines, lines without "=" and unknown
 * keys are ignored.
 */
#include "fontis/FontisConfig.h"

#include "tables/TextLines.h"

#include <strings.h>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// A decimal integer with an optional sign, after optional white space; no
// digits give 0, and values beyond int saturate.
int readInt(const char* s) {
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r' || *s == '\f' || *s == '\v') ++s;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    long long v = 0;
    while (std::isdigit(static_cast<unsigned char>(*s))) {
        v = v * 10 + (*s++ - '0');
        // The cap of INT_MAX + 1 lets "-2147483648" come out as INT_MIN exactly, while the clamp
        // below turns a positive INT_MAX + 1 into INT_MAX.
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    return static_cast<int>(v);
}

std::string folderValue(const char* value) {
    while (*value == ' ' || *value == '\t') ++value;
    std::string v = value;
    while (!v.empty() && (v.back() == '\r' || v.back() == '\n' || v.back() == ' ')) v.pop_back();
    // Trailing CR, LF and spaces are stripped first, then the folder is cut to kFolderMax
    // characters.
    return v.substr(0, FontisConfig::kFolderMax);
}

}  // namespace

bool FontisConfig::applyLine(const char* line) {
    if (line == nullptr || line[0] == '#') return false;
    const char* eq = std::strchr(line, '=');
    if (eq == nullptr) return false;
    const char* value = eq + 1;
    // Only strlen(k) characters are compared, so "MultiFontisX=1" also sets multiFontis; the text
    // between the key and "=" is never checked.
    auto key = [line](const char* k) { return strncasecmp(line, k, std::strlen(k)) == 0; };

    if (key("MultiFontis"))
        multiFontis = readInt(value);
    else if (key("Nof_Extra_Types"))
        nofExtraTypes = readInt(value);
    else if (key("ConfigurationFolder"))
        configurationFolder = folderValue(value);
    else if (key("RefreshAlways"))
        refreshAlways = readInt(value) != 0;
    else if (key("CheckMaterialIfExists"))
        checkMaterialIfExists = readInt(value) != 0;
    else if (key("CheckImageIfExists"))
        checkImageIfExists = readInt(value) != 0;
    else
        return false;
    return true;
}

bool FontisConfig::readFile(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    std::string line;
    while (fontis_text::readLine(f, kIniLineBuffer, line)) applyLine(line.c_str());
    std::fclose(f);
    return true;
}
