// The names of the build's real plug-ins, as the test's FONTIS_REAL_PLUGINS
// definition lists them (comma-separated).
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace test_support {

inline std::vector<std::string> realPlugins() {
    std::vector<std::string> names;
    std::stringstream list(FONTIS_REAL_PLUGINS);
    for (std::string name; std::getline(list, name, ',');)
        if (!name.empty()) names.push_back(name);
    return names;
}

}  // namespace test_support
