// Object-type definitions for a test: the text written to a file in the
// working folder, and FT_OBJECTS_FILE naming it, before the library reads
// its types.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

namespace test_support {

// True when the whole text was written.
inline bool writeTypesFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    setenv("FT_OBJECTS_FILE", path.c_str(), 1);
    return !out.fail();
}

}  // namespace test_support
