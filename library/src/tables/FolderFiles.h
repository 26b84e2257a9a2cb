#pragma once
#include <string>
#include <vector>

namespace fontis_text {

// Paths (folder + "/" + name) of the regular files in a folder whose names
// start with prefix and end with suffix, sorted by name so that the reading
// order does not depend on the file system. A missing folder gives none.
std::vector<std::string> listFolderFiles(const std::string& folder, const char* prefix, const char* suffix);

}  // namespace fontis_text
