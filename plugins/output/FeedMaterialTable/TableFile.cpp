/*
 * Writes a material table by replacing the file in one whole step, and reads it back in 4096-byte
 * chunks up to kMaxTableFile. Each failure returns false and, when a string pointer is given,
 * leaves a message there that names the path.
 */
#include "TableFile.h"

#include <cstdio>
#include <memory>

#include "fontis_shared/WholeFile.h"
#include "fontisbase/ShownText.h"

namespace feedmaterialtable {

namespace {

// Closes the handle when File leaves scope, so every early return in loadTableFile releases it.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool saveTableFile(const std::string& path, const fontis::MaterialTable& table, std::string* problem) {
    std::string reason;
    if (fontis::replaceFileWhole(path, fontis::materialTableFile(table), 0644, &reason)) return true;
    if (problem) *problem = "cannot write \"" + fontis::consoleText(path, '"') + "\": " + reason;
    return false;
}

bool loadTableFile(const std::string& path, fontis::MaterialTable& table, std::string* problem) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) {
        if (problem) *problem = "cannot read \"" + fontis::consoleText(path, '"') + "\"";
        return false;
    }
    std::string text;
    char chunk[4096];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0) {
        // The size is checked before appending, so text never passes the bound and the table is
        // left untouched on refusal; a file of exactly 1 << 20 bytes still passes.
        if (static_cast<long>(text.size() + n) > kMaxTableFile) {
            if (problem) *problem = "\"" + fontis::consoleText(path, '"') + "\" is too large for a material table";
            return false;
        }
        text.append(chunk, n);
    }
    fontis::readMaterialTable(text, table);
    return true;
}

}  // namespace feedmaterialtable
