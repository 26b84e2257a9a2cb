// The material-table reader on outside bytes (*.fmx files and the text stored
// with a scene): it must stay inside the text and the table whatever it reads.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fontis_shared/MaterialTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fontis::MaterialTable table;
    fontis::readMaterialTable(std::string_view(reinterpret_cast<const char*>(data), size), table);
    (void)fontis::materialTableText(table, "\n");
    return 0;
}
