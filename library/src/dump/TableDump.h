#pragma once

#include <iosfwd>
#include <string>

class DataHashTable;

namespace fontis_dump {

// The keyed-table dump under a given display name: the objects of the ","-separated
// keys (every key when null).
void writeTable(DataHashTable& table, std::ostream& stream, const char* keys, const std::string& name);

}  // namespace fontis_dump
