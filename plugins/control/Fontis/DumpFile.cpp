/*
 * Picks a per-user folder from the environment and writes the pool dump text there as one whole
 * file. writeDumpFile looks up the folder again on each call, so a changed environment applies to
 * the next dump. Failures go to the console and return false.
 */
#include "DumpFile.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "fontis/DataPrintf.h"
#include "fontis_shared/WholeFile.h"

namespace fontis_pool {

namespace {

const char* envText(const char* name) {
    const char* v = std::getenv(name);
    // An unset variable and one set to the empty string both count as absent, so an empty
    // FONTIS_DUMP_DIR falls through to the next choice.
    return v && *v ? v : nullptr;
}

}  // namespace

std::string dumpFolder() {
    if (const char* dir = envText("FONTIS_DUMP_DIR")) return dir;
    const char* xdg = envText("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/tessaly/Kestra3";
    if (const char* home = envText("HOME")) return std::string(home) + "/.local/share/tessaly/Kestra3";
    return "";
}

bool writeDumpFile(const std::string& text) {
    const std::string folder = dumpFolder();
    if (folder.empty()) {
        DataPrintf("Fontis Plugin: no folder for %s (set FONTIS_DUMP_DIR or HOME)\n", kDumpFileName);
        return false;
    }
    std::error_code ec;
    // create_directories is true only when it made a folder, so an existing folder keeps its mode;
    // errors land in ec and surface as the later write failing.
    if (std::filesystem::create_directories(folder, ec))
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
    const std::string path = folder + "/" + kDumpFileName;
    std::string reason;
    if (!fontis::replaceFileWhole(path, text + "\n", 0600, &reason)) {
        DataPrintf("Fontis Plugin: cannot write %s: %s\n", path.c_str(), reason.c_str());
        return false;
    }
    return true;
}

}  // namespace fontis_pool
