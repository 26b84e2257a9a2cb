// The process-wide object types and their queries.
#include <string>

#include "fontis/FeedObject.h"
#include "types/TypesRegistry.h"

FeedObjectTypesTable* FeedObject::s_tTypes = nullptr;
int FeedObject::i_NofExtraTypes = 0;
bool FeedObject::b_EnableOnTheFlyFTFile = false;

namespace {

// Built on its first call, so it is ready whichever static initialisation reaches it first.
std::string& configFolder() {
    static std::string folder;
    return folder;
}

}  // namespace

const char* FeedObject::get_ConfigFolder() { return configFolder().c_str(); }

// A null list clears the folder.
void FeedObject::set_ConfigFolder(const char* list) { configFolder() = list ? list : ""; }

void FeedObject::readConfigFiles() {
    fontis_types::readAllDefinitions(configFolder());
    // Each read ends by taking the registry's current table, so later lookups see what the read
    // left.
    s_tTypes = fontis_types::currentTypesTable();
}

void FeedObject::readConfigFilesPath(const char* list) {
    // A null list reads nothing and leaves the table as it was.
    if (!list) return;
    fontis_types::readDefinitionFolders(list);
    s_tTypes = fontis_types::currentTypesTable();
}

void FeedObject::readConfigFilesDir(const char* folder) {
    if (!folder) return;
    fontis_types::readDefinitionFolder(folder);
    s_tTypes = fontis_types::currentTypesTable();
}

bool FeedObject::readTypesTable(const char* path) {
    if (!path) return false;
    const bool ok = fontis_types::readDefinitionFile(path);
    // Taken whether or not the file read succeeded; ok only reports it.
    s_tTypes = fontis_types::currentTypesTable();
    return ok;
}

FeedObjectType* FeedObject::getObjectTypeByName(const char* name) {
    // With no table yet, init runs first; if that leaves none, the registry's current table is
    // taken.
    if (!s_tTypes) init();
    if (!s_tTypes) s_tTypes = fontis_types::currentTypesTable();
    return s_tTypes && name ? s_tTypes->find(name) : nullptr;
}

void FeedObject::getTypeNames(std::vector<char*>* out) {
    if (!out || !s_tTypes) return;
    // Appends without clearing out; the pointers are the types' own names with const cast away.
    for (FeedObjectType* t : s_tTypes->types()) out->push_back(const_cast<char*>(t->getName()));
}

void FeedObject::getTypeFieldNames(const char* typeName, std::vector<char*>* out) {
    if (!out || !s_tTypes) return;
    // Cleared first, so an unknown type name leaves out empty.
    out->clear();
    if (FeedObjectType* t = s_tTypes->find(typeName)) t->getFieldsList(*out);
}

std::string FeedObject::getTypeFieldsDescription(const char* typeName) {
    FeedObjectType* t = s_tTypes ? s_tTypes->find(typeName) : nullptr;
    return t ? t->getFieldsDescription() : std::string();
}

void FeedObject::dumpAllTypes(std::ostream& out) {
    if (s_tTypes) s_tTypes->dump(out);
}

std::string FeedObject::describeDefinitionFiles() { return fontis_types::definitionFilesText(); }
