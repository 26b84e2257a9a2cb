/*
 * Reads conversion tables from every file named "FT_ConvTables…csv" in each folder of a list (the
 * FT_OBJECTS_DIR environment variable first, then the argument, then "."), and looks values up in
 * a named table. Each file is read line by line: a "__TABLE__" line selects or creates the table
 * that the following key and value lines fill, a "__DELIMITER__" line changes the delimiters for
 * the rest of that file, and a version line can end the reading early. Lookups trim blanks from
 * the table name and the value, fall back to the table's "__DEFAULT__" entry, and say which of
 * these gave the answer.
 */
#include "fontis/ConvTables.h"

#include "tables/FolderFiles.h"
#include "tables/TextLines.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace fontis_text;

namespace {

constexpr std::size_t kLineBuffer = 1024;  // lines of up to 1023 characters
constexpr std::size_t kMaxDelimiters = 15;

// The first and second tokens of a line, tokens being separated by any run
// of delimiter characters.
bool keyAndValue(const std::string& line, const std::string& delimiters, std::string& key, std::string& value) {
    // With delimiters "," the line ",,a,,b,c" gives key "a" and value "b"; a line with a single
    // token still sets key but returns false, so it adds nothing.
    std::size_t b = line.find_first_not_of(delimiters);
    if (b == std::string::npos) return false;
    std::size_t e = line.find_first_of(delimiters, b);
    key = line.substr(b, e == std::string::npos ? std::string::npos : e - b);
    if (e == std::string::npos) return false;
    b = line.find_first_not_of(delimiters, e);
    if (b == std::string::npos) return false;
    e = line.find_first_of(delimiters, b);
    value = line.substr(b, e == std::string::npos ? std::string::npos : e - b);
    return true;
}

}  // namespace

ConvTables::ConvTables(const char* folderList) {
    const char* env = std::getenv("FT_OBJECTS_DIR");
    const std::string list = env ? env : (folderList ? folderList : ".");
    // Folders are read in list order and files in sorted order, and emplace keeps the first entry
    // of a key, so an earlier file wins when two files fill the same table.
    for (const std::string& folder : splitFolderList(list))
        for (const std::string& path : listFolderFiles(folder, "FT_ConvTables", ".csv")) readFile(path);
}

bool ConvTables::readFile(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) return false;
    std::printf("\nReading Fontis Conversion Tables file %s\n", path.c_str());

    // Table and delimiters start afresh for each file, so key lines before a file's first
    // "__TABLE__" line are skipped.
    Table* current = nullptr;
    std::string delimiters = ",";
    bool versionChecked = false;
    std::string line;
    while (readLine(f.get(), kLineBuffer, line)) {
        if (line[0] == ',') continue;
        const VersionLine version = checkVersionLine(line, versionChecked);
        if (version == VersionLine::Ends) break;
        if (version == VersionLine::Read) continue;
        std::string name;
        if (sectionLine(line, "__TABLE__", name)) {
            // A section line with an empty name keeps filling the current table.
            if (name.empty()) continue;
            auto it = m_tables.find(name);
            if (it == m_tables.end()) {
                it = m_tables.emplace(name, Table()).first;
                std::printf("    Adding table : %s\n", name.c_str());
            }
            current = &it->second;
            continue;
        }
        // "__DELIMITER__" has 13 characters, so a line must have more than that. Without a second
        // comma field the delimiters go back to ","; an empty field keeps the current ones;
        // otherwise at most 15 characters are used.
        if (line.size() > 13 && startsWith(line, "__DELIMITER__")) {
            std::string field;
            if (!secondCommaField(line, field))
                delimiters = ",";
            else if (!field.empty())
                delimiters = field.substr(0, kMaxDelimiters);
            continue;
        }
        std::string key, value;
        if (current == nullptr || !keyAndValue(line, delimiters, key, value)) continue;
        current->emplace(trimBlanks(key), trimLineEnd(value));  // the first entry of a key stays
    }
    return true;
}

const ConvTables::Table* ConvTables::getTable(const std::string& name) const {
    auto it = m_tables.find(name);
    return it == m_tables.end() ? nullptr : &it->second;
}

// An empty result cannot tell a missing entry from an entry whose value is empty; convert's Source
// can.
const char* ConvTables::lookup(const char* tableName, const char* value) const {
    return convert(tableName, value).text;
}

ConvTables::Conversion ConvTables::convert(const char* tableName, const char* value) const {
    if (tableName == nullptr || value == nullptr) return {"", Source::NoTable};
    const Table* table = getTable(trimBlanks(tableName));
    if (table == nullptr) return {"", Source::NoTable};
    // The text points into the string stored in the table.
    if (auto it = table->find(trimBlanks(value)); it != table->end()) return {it->second.c_str(), Source::Entry};
    if (auto it = table->find("__DEFAULT__"); it != table->end()) return {it->second.c_str(), Source::Default};
    return {"", Source::NoEntry};
}

std::vector<std::string> ConvTables::getTableNames() const {
    std::vector<std::string> names;
    names.reserve(m_tables.size());
    for (const auto& [name, table] : m_tables) names.push_back(name);
    return names;
}
