#pragma once
// Saving the material table to a *.fmx file and loading it back. The name is
// used as given, relative to the working folder; files are read in whole up
// to a bound, since a table file is never large.

#include <string>

#include "fontis_shared/MaterialTable.h"

namespace feedmaterialtable {

// Larger files are refused: a full table takes about 20 KB.
inline constexpr long kMaxTableFile = 1 << 20;

// Replaces the file as a whole (fontis_shared/WholeFile.h): a symbolic link
// at the path is refused. False (and *problem set) when the file could not be
// written.
bool saveTableFile(const std::string& path, const fontis::MaterialTable& table, std::string* problem);
// False (and *problem set) when the file could not be read; the table is
// unchanged then. A file that reads is applied entry by entry.
bool loadTableFile(const std::string& path, fontis::MaterialTable& table, std::string* problem);

}  // namespace feedmaterialtable
