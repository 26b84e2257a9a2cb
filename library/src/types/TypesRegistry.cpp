#include "types/TypesRegistry.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

#include "fontis/DataPrintf.h"
#include "fontis/FeedObjectType.h"
#include "fontisbase/ShownText.h"

namespace fontis_types {

namespace {

// Where the current table's definitions came from.
struct DefinitionSources {
    std::string variable;              // the environment variable that chose them; empty: the configuration
    std::vector<std::string> folders;  // searched for *.ft files, as given
    std::vector<std::string> absent;   // those of them that could not be listed
    std::vector<std::string> read;     // files read
    std::vector<std::string> failed;   // files that could not be read
};

struct TablesHolder {
    std::unique_ptr<FeedObjectTypesTable> current;
    DefinitionSources sources;
    // Tables replaced by a re-read stay alive until the library unloads, because
    // live objects and arrays still point at their types.
    std::vector<std::unique_ptr<FeedObjectTypesTable>> retired;
};

// Never destroyed: pools (never deleted either) point at these types until the very
// end, and a table's destructor would print through a hook that may be gone by then.
TablesHolder& holder() {
    static TablesHolder* h = new TablesHolder;
    return *h;
}

std::string trimListPiece(std::string_view s) {
    auto white = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!s.empty() && white(s.front())) s.remove_prefix(1);
    while (!s.empty() && white(s.back())) s.remove_suffix(1);
    return std::string(s);
}

}  // namespace

FeedObjectTypesTable* currentTypesTable() { return holder().current.get(); }

FeedObjectTypesTable* replaceTypesTable() {
    TablesHolder& h = holder();
    if (h.current) h.retired.push_back(std::move(h.current));
    h.current = std::make_unique<FeedObjectTypesTable>();
    h.sources = DefinitionSources();
    return h.current.get();
}

bool readDefinitionFile(const std::string& path) {
    FeedObjectTypesTable* table = currentTypesTable();
    if (!table) table = replaceTypesTable();
    DataPrintf("FeedObject: Reading configuration file: %s\n", path.c_str());
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    if (!in || std::filesystem::is_directory(path, ec)) {
        DataPrintf("FeedObject: Couldn't read objects configuration file: %s\n", path.c_str());
        holder().sources.failed.push_back(path);
        return false;
    }
    holder().sources.read.push_back(path);
    std::ostringstream text;
    text << in.rdbuf();
    table->parseDefinitions(text.str(), path);
    table->sortByName();
    return true;
}

void readDefinitionFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    holder().sources.folders.push_back(folder);
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    if (ec) {
        holder().sources.absent.push_back(folder);
        return;
    }
    for (const fs::directory_entry& e : it) {
        const std::string name = e.path().filename().string();
        if (name.size() > 3 && name.compare(name.size() - 3, 3, ".ft") == 0 && !e.is_directory(ec))
            names.push_back(name);
    }
    // Later types may use only earlier ones: read in a fixed order.
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) readDefinitionFile((folder.empty() ? std::string(".") : folder) + "/" + n);
}

void readDefinitionFolders(const std::string& list) {
    std::string_view rest(list);
    while (true) {
        const size_t semi = rest.find(';');
        readDefinitionFolder(trimListPiece(rest.substr(0, semi)));
        if (semi == std::string_view::npos) break;
        rest.remove_prefix(semi + 1);
    }
}

void readAllDefinitions(const std::string& configFolders) {
    FeedObjectTypesTable* table = replaceTypesTable();
    std::string log;
    std::string& variable = holder().sources.variable;
    if (const char* file = std::getenv("FT_OBJECTS_FILE")) {
        log = std::string("Reading config file : ") + file + "\n";
        variable = "FT_OBJECTS_FILE";
        readDefinitionFile(file);
    } else if (const char* dir = std::getenv("FT_OBJECTS_DIR")) {
        log = std::string("Reading config files in folder : ") + dir + "\n";
        variable = "FT_OBJECTS_DIR";
        readDefinitionFolder(dir);
    } else if (const char* path = std::getenv("FT_OBJECTS_PATH")) {
        log = std::string("Reading config files in path : ") + path + "\n";
        variable = "FT_OBJECTS_PATH";
        readDefinitionFolders(path);
    } else {
        log = "Reading config files in folder : " + configFolders + "\n";
        readDefinitionFolders(configFolders);
    }
    table->sortByName();
    if (std::getenv("FT_DUMP_CONFIG")) {
        std::ostringstream dump;
        dump << log;
        table->dump(dump);
        DataPrintf("%s\n", dump.str().c_str());
    }
}

namespace {

// Longest file or folder name shown.
constexpr std::size_t kShownName = 500;

// A file or folder as the messages name it: absolute, so that a relative name
// says which working folder it meant.
std::string absoluteName(const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p = fs::absolute(name.empty() ? fs::path(".") : fs::path(name), ec);
    if (ec) return fontis::shownText(name, kShownName);
    p = p.lexically_normal();
    std::string text = p.string();
    if (text.size() > 1 && text.back() == '/') text.pop_back();
    return fontis::shownText(text, kShownName);
}

// At most this many names of a list are shown, then how many more there are.
constexpr std::size_t kNamesShown = 5;

std::string nameList(const std::vector<std::string>& names, bool folders) {
    std::string out;
    for (std::size_t i = 0; i < names.size() && i < kNamesShown; ++i) {
        if (i) out += ", ";
        out += absoluteName(names[i]);
        const std::string& n = names[i];
        if (folders && (n.empty() || n == "." || n == "./")) out += " (the working folder)";
    }
    if (names.size() > kNamesShown) out += " and " + std::to_string(names.size() - kNamesShown) + " more";
    return out;
}

}  // namespace

std::string definitionFilesText() {
    const DefinitionSources& s = holder().sources;
    const std::string by = s.variable.empty() ? std::string() : ", which " + s.variable + " names";
    std::string out = "files read: " + (s.read.empty() ? std::string("none") : nameList(s.read, false));
    if (s.variable == "FT_OBJECTS_FILE") {
        if (!s.read.empty()) return out + by;
        if (!s.failed.empty()) out += "; " + nameList(s.failed, false) + by + ", could not be read";
        return out;
    }
    if (!s.failed.empty()) out += "; could not be read: " + nameList(s.failed, false);
    out +=
        "; folders searched for *.ft files: " + (s.folders.empty() ? std::string("none") : nameList(s.folders, true));
    if (!s.folders.empty()) out += by;
    if (!s.absent.empty()) out += "; could not be listed: " + nameList(s.absent, false);
    return out;
}

}  // namespace fontis_types
