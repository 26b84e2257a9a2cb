// Conversion tables and presets: the input is one file, read as a conversion-table
// file and as a presets file; every line's first word is then looked up as a table
// and as a plug-in, and its second word as a value and a column.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "fontis/ConvTables.h"
#include "fontis/PreSets.h"
#include "fuzz_support.h"

namespace {

void words(const std::string& line, std::string& first, std::string& second) {
    std::istringstream in(line);
    first.clear();
    second.clear();
    in >> first >> second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silence();
    const std::string path = fuzz::tempPath("table.csv");
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    ConvTables tables;
    tables.readFile(path);
    AllPluginPreSets presets;
    presets.readFile(path);
    std::remove(path.c_str());

    std::string first, second;
    for (const std::string& line : fuzz::lines(data, size)) {
        words(line, first, second);
        tables.lookup(first.c_str(), second.c_str());
        tables.lookup(first.c_str(), "__DEFAULT__");
        if (const ConvTables::Table* t = tables.getTable(first))
            for (const auto& [key, value] : *t) tables.lookup(first.c_str(), key.c_str());
        if (PluginPreSets* p = presets.get(first.c_str())) {
            for (int row = -1; row <= p->getNumRows(); ++row) {
                p->getRowName(row);
                p->getValue(row, second.c_str());
                for (const auto& [column, index] : p->getColumns()) p->getValue(row, column.c_str());
            }
        }
    }
    return 0;
}
