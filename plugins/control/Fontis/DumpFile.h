#pragma once
// The pool dump file "fontis_dump.txt" in a per-user data folder:
//   FONTIS_DUMP_DIR when set and not empty, else
//   $XDG_DATA_HOME/tessaly/Kestra3 (XDG_DATA_HOME absolute), else
//   $HOME/.local/share/tessaly/Kestra3.
// The folder is created when missing (mode 0700); the file is replaced on
// every dump as a whole (fontis_shared/WholeFile.h) with mode 0600, and a
// symbolic link at its path is refused.

#include <string>

namespace fontis_pool {

inline constexpr const char* kDumpFileName = "fontis_dump.txt";

// The folder as above; empty when none can be found.
std::string dumpFolder();
// Writes the text and a line end as the file's whole contents. On failure a
// message goes to the console and the result is false.
bool writeDumpFile(const std::string& text);

}  // namespace fontis_pool
