#pragma once
// Connection-string items that load code or touch files outside the database
// are refused before the driver manager sees the string: reading data needs
// none of them, and the string may come from anyone who can set a parameter.
//  - LoadExt (the SQLite driver loads each listed library into the process);
//  - Driver naming anything but an installed driver (the driver manager loads
//    a library path given there);
//  - FileDSN (a file whose Driver item is loaded the same way) and SaveFile
//    (writes a file).
// Items are found the way the most lenient reader of the string finds them:
// every stretch between two ';' is an item, whatever quotes or braces hold.

#include <string>
#include <string_view>
#include <vector>

namespace feedreader {

// Empty when the string may be opened; else why not.
std::string refusedConnection(std::string_view connectionString, const std::vector<std::string>& installedDrivers);

}  // namespace feedreader
