/*
 * Reads the library's text files line by line, trims lines and cuts them into comma- or
 * semicolon-separated fields. It also recognises the section and version lines, which the table
 * readers check on each line.
 */
#include "tables/TextLines.h"

#include <cstdio>
#include <cstring>

namespace fontis_text {

bool readLine(std::FILE* f, std::size_t bufferSize, std::string& line) {
    line.clear();
    if (f == nullptr || bufferSize < 2) return false;
    // With bufferSize 1024, a line of 1500 characters and its line feed come back as 1023
    // characters, then the remaining 477 with the line feed.
    while (line.size() < bufferSize - 1) {
        const int c = std::fgetc(f);
        if (c == EOF) break;
        line.push_back(static_cast<char>(c));
        if (c == '\n') break;
    }
    return !line.empty();
}

std::string trimBlanks(const std::string& s) {
    std::size_t b = 0;
    while (b < s.size() && (s[b] == ' ' || s[b] == '\t')) ++b;
    std::size_t e = s.size();
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    // Trailing CR and LF are removed but leading ones stay, unlike in trimWhite.
    return s.substr(b, e - b);
}

std::string trimLineEnd(const std::string& s) {
    std::size_t e = s.size();
    while (e > 0 && (s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    return s.substr(0, e);
}

std::string trimWhite(const std::string& s) {
    auto white = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    std::size_t b = 0;
    while (b < s.size() && white(s[b])) ++b;
    std::size_t e = s.size();
    while (e > b && white(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool secondCommaField(const std::string& line, std::string& field) {
    const std::size_t first = line.find(',');
    if (first == std::string::npos) return false;
    const std::size_t second = line.find(',', first + 1);
    // For "a, b ,c" the field is " b ", untrimmed; without a second ',' it runs to the end of the
    // line.
    field = line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    return true;
}

std::vector<std::string> splitFields(const std::string& text, char sep, std::size_t maxFields) {
    std::vector<std::string> fields;
    if (maxFields == 0 || text.empty()) return fields;
    std::size_t start = 0;
    while (fields.size() < maxFields) {
        const std::size_t at = text.find(sep, start);
        // With maxFields 2, "a,b,c" gives "a" and "b,c".
        if (at == std::string::npos || fields.size() + 1 == maxFields) {
            fields.push_back(text.substr(start));  // the last field keeps the rest
            break;
        }
        fields.push_back(text.substr(start, at - start));
        start = at + 1;
        // "a,,b," gives "a", "" and "b"; empty text gives no fields at all.
        if (start >= text.size()) break;  // a separator at the very end adds no field
    }
    return fields;
}

std::vector<std::string> splitFolderList(const std::string& list) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = list.find(';', start);
        // "a; ;b" gives "a", "" and "b", and an empty list gives one empty piece.
        pieces.push_back(trimWhite(list.substr(start, at == std::string::npos ? std::string::npos : at - start)));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return pieces;
}

bool startsWith(const std::string& s, const char* prefix) { return s.compare(0, std::strlen(prefix), prefix) == 0; }

bool sectionLine(const std::string& line, const char* marker, std::string& name) {
    // With "__PLUGIN__" the line must be at least 13 characters long, line feed included.
    if (line.size() <= std::strlen(marker) + 2 || !startsWith(line, marker) || line.find(',') == std::string::npos)
        return false;
    secondCommaField(line, name);
    name = trimBlanks(name);
    return true;
}

VersionLine checkVersionLine(const std::string& line, bool& checked) {
    // Only the first call looks at its line; every later call returns Other at once.
    if (checked) return VersionLine::Other;
    checked = true;
    // As for sections, the line must be more than two characters longer than the 11-character
    // marker.
    if (line.size() <= 13 || !startsWith(line, "__VERSION__") || line.find(',') == std::string::npos)
        return VersionLine::Other;
    std::string version;
    secondCommaField(line, version);
    version = trimBlanks(version);
    if (version.empty()) return VersionLine::Ends;
    std::printf("    File format version : %s\n", version.c_str());
    return VersionLine::Read;
}

}  // namespace fontis_text
