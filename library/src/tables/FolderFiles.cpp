/*
 * Lists the regular files in one folder whose names start with a prefix and end with a suffix,
 * sorted by name and joined to the folder with "/". An error opening or stepping through the
 * folder ends the listing with what was found so far.
 */
#include "tables/FolderFiles.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fontis_text {

std::vector<std::string> listFolderFiles(const std::string& folder, const char* prefix, const char* suffix) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    // An empty piece of a folder list stands for the root folder, as "\\name" did.
    const fs::path dir = folder.empty() ? fs::path("/") : fs::path(folder);
    fs::directory_iterator it(dir, ec), end;
    const std::size_t pl = std::strlen(prefix), sl = std::strlen(suffix);
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code fec;
        if (!it->is_regular_file(fec)) continue;
        const std::string name = it->path().filename().string();
        // The name must hold prefix and suffix without overlap: with "FT_ConvTables" and ".csv",
        // "FT_ConvTables.csv" matches but "FT_ConvTables" does not.
        if (name.size() >= pl + sl && name.compare(0, pl, prefix) == 0 &&
            name.compare(name.size() - sl, sl, suffix) == 0)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> paths;
    for (const std::string& n : names) paths.push_back(folder + "/" + n);
    return paths;
}

}  // namespace fontis_text
