#pragma once
// Writing a file the plug-ins save on request (the pool dump, material tables)
// without trusting what already sits at its path: the text goes whole into a
// new file beside it, which then replaces the old one in one step, so no reader
// ever sees half a file. A symbolic link at the path is refused and never
// followed, so a link planted there cannot redirect the write elsewhere.

#include <string>
#include <string_view>

namespace fontis {

// Replaces the file at 'path' with 'text'; 'mode' gives the new file's
// permissions. False on failure, with the reason in *reason (the old file,
// if any, is then unchanged).
bool replaceFileWhole(const std::string& path, std::string_view text, unsigned mode, std::string* reason);

}  // namespace fontis
