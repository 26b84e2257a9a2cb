#include "types/TypesRegistry.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "command/TextScan.h"
#include "fontis/DataPrintf.h"
#include "fontis/FeedObjectType.h"

namespace fontis_types {

namespace {

struct TablesHolder {
    std::unique_ptr<FeedObjectTypesTable> current;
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
        return false;
    }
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
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    if (ec) return;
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
    if (const char* file = std::getenv("FT_OBJECTS_FILE")) {
        log = std::string("Reading config file : ") + file + "\n";
        readDefinitionFile(file);
    } else if (const char* dir = std::getenv("FT_OBJECTS_DIR")) {
        log = std::string("Reading config files in folder : ") + dir + "\n";
        readDefinitionFolder(dir);
    } else if (const char* path = std::getenv("FT_OBJECTS_PATH")) {
        log = std::string("Reading config files in path : ") + path + "\n";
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

}  // namespace fontis_types
