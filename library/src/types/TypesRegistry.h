// The process-wide object types table and the reading of definition files.
#pragma once

#include <string>

class FeedObjectTypesTable;

namespace fontis_types {

// The current table; null until the definitions are first read.
FeedObjectTypesTable* currentTypesTable();
// Makes a new, empty current table. The previous one is retired, not deleted:
// objects made earlier keep pointing at its types.
FeedObjectTypesTable* replaceTypesTable();

// Reads the definitions from the first source that applies (FT_OBJECTS_FILE,
// FT_OBJECTS_DIR, FT_OBJECTS_PATH, then `configFolders`) into a fresh table.
void readAllDefinitions(const std::string& configFolders);
void readDefinitionFolders(const std::string& list);
void readDefinitionFolder(const std::string& folder);
bool readDefinitionFile(const std::string& path);

// The files the current table was read from and the folders searched, as
// FeedObject::describeDefinitionFiles says them.
std::string definitionFilesText();

}  // namespace fontis_types
