/*
 * Reads FT_PreSets.csv files into one table of named rows per plugin. AllPluginPreSets walks each
 * file line by line, and "__PLUGIN__,<name>" lines pick the PluginPreSets that later lines go to.
 * PluginPreSets::addLine takes the first line it is given as the header and every later one as a
 * row. Cells are looked up by row and column name, with column positions taken from that header.
 */
#include "fontis/PreSets.h"

#include "tables/TextLines.h"

#include <cstdio>
#include <cstdlib>

using namespace fontis_text;

namespace {
constexpr std::size_t kLineBuffer = 1024;  // lines of up to 1023 characters
}

void PluginPreSets::addLine(const char* line) {
    if (line == nullptr) return;
    std::vector<std::string> fields = splitFields(line, ',', kMaxFields);
    for (std::string& f : fields) f = trimLineEnd(f);

    // The first line names the columns; when a name repeats, emplace keeps its first position.
    if (m_nameColumn == kHeaderPending) {
        for (std::size_t i = 0; i < fields.size(); ++i) m_columns.emplace(fields[i], static_cast<int>(i));
        auto it = m_columns.find("Name");
        if (it != m_columns.end()) {
            m_nameColumn = it->second;
        } else {
            std::printf("   First line of a PreSer has to include a \"Name\" as one of the variables\n");
            m_nameColumn = kNoNameColumn;
        }
        return;
    }
    // Rows are kept only once a name column was found, and only when they reach it; with Name as
    // column 2, a row of two fields is dropped.
    if (m_nameColumn < 0 || fields.size() < static_cast<std::size_t>(m_nameColumn) + 1) return;
    m_rows.push_back(std::move(fields));
}

const char* PluginPreSets::cell(int row, int col) const {
    // An empty cell gives null just as a missing one does.
    if (row < 0 || row >= getNumRows() || col < 0) return nullptr;
    const std::vector<std::string>& r = m_rows[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(col) >= r.size() || r[static_cast<std::size_t>(col)].empty()) return nullptr;
    return r[static_cast<std::size_t>(col)].c_str();
}

const char* PluginPreSets::getRowName(int row) const { return cell(row, m_nameColumn); }

const char* PluginPreSets::getValue(int row, const char* column) const {
    if (column == nullptr) return nullptr;
    auto it = m_columns.find(column);
    if (it == m_columns.end()) return nullptr;
    return cell(row, it->second);
}

AllPluginPreSets::AllPluginPreSets(const char* folderList) {
    FT::AutoLock guard(m_lock);
    const char* env = std::getenv("FT_OBJECTS_DIR");
    // FT_OBJECTS_DIR, when set, wins over folderList; with neither, the current folder is
    // searched. A folder without the file is passed over.
    const std::string list = env ? env : (folderList ? folderList : ".");
    // The same folder list as the conversion tables, split the same way.
    for (const std::string& folder : splitFolderList(list)) readFile(folder + "/FT_PreSets.csv");
}

bool AllPluginPreSets::readFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    std::printf("\nReading Fontis PreSets file %s\n", path.c_str());

    PluginPreSets* current = nullptr;
    bool versionChecked = false;
    std::string line;
    while (readLine(f, kLineBuffer, line)) {
        // Lines beginning with ',' or shorter than three characters are skipped, and they never
        // count as the first line for the version check.
        if (line[0] == ',' || line.size() < 3) continue;
        const VersionLine version = checkVersionLine(line, versionChecked);
        if (version == VersionLine::Ends) break;
        if (version == VersionLine::Read) continue;
        std::string name;
        if (sectionLine(line, "__PLUGIN__", name)) {
            // A section without a name leaves the current plugin as it was.
            if (name.empty()) continue;
            auto it = m_plugins.find(name);
            // A plugin met again, in this file or an earlier one, keeps its table, so the first
            // line of its new section is added as a row rather than read as a header.
            if (it == m_plugins.end()) {
                it = m_plugins.emplace(name, std::make_unique<PluginPreSets>()).first;
                std::printf("    Adding plugin : %s\n", name.c_str());
            }
            current = it->second.get();
            continue;
        }
        // Lines before the first plugin section belong to no plugin and are dropped.
        if (current != nullptr) current->addLine(line.c_str());
    }
    std::fclose(f);
    return true;
}

PluginPreSets* AllPluginPreSets::get(const char* pluginName) {
    if (pluginName == nullptr) return nullptr;
    auto it = m_plugins.find(pluginName);
    return it == m_plugins.end() ? nullptr : it->second.get();
}
