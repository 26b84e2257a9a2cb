// A structure whose members are laid down by an object type, plus the process-wide
// object types (read once from "*.ft" definition files).
//
// Definition files are found through FT_OBJECTS_FILE (one file), FT_OBJECTS_DIR (one
// folder), FT_OBJECTS_PATH (';'-separated folders) or, failing those, the configured
// folder list (set_ConfigFolder). Files of a folder are read in name order. With
// FT_DUMP_CONFIG set, the reading log and the types are printed through DataPrintf.
// A re-read replaces the types table; the previous table stays alive so that objects
// made earlier keep valid types.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "fontis/FeedObjectType.h"
#include "fontis/FeedStructure.h"

class FeedArray;

class FeedObject : public FeedStructure {
public:
    // Reads the object types first when they have not been read yet.
    explicit FeedObject(const char* name);
    ~FeedObject() override;

    using FeedStructure::dump;
    using FeedStructure::registerHandler;

    const char* getTypeName() const override;  // 0
    // 8: a value that is a block in braces (white space may come first) runs the text
    //    up to its matching "}" as command text on this object; any other value (a
    //    quoted stretch is text) changes nothing. The range is not used.
    void parse(char* range, char* data) override;
    // 30: a member path binds to the member; any other path binds in the nearest
    //     enclosing structure that has it, else at the pool root. Never creates a member.
    bool registerHandler(const char* path, DataHandler* h, int instance) override;
    // 31: only takes h off its field; members stay when their handlers leave.
    bool unregisterHandler(DataHandler* h) override;

    // Nothing when t is the current type; otherwise the members are rebuilt from t and
    // the handlers hear onTypeChange(t's name).
    void setObjectType(FeedObjectType* t);
    // As above with the type of that name (when it exists and differs), then the
    // handlers hear onTypeChange once more with the given name.
    void setObjectType(const char* typeName);
    FeedObjectType* getObjectType() const { return m_objectType; }
    const char* getObjectTypeName() const;  // null when untyped
    // The name last given to setObjectType(typeName) that no type has: the
    // object was meant to have that type and has no members of it. Empty
    // once the object has a type.
    const std::string& getMissingTypeName() const { return m_missingType; }

    // ---- object types ----
    static FeedObjectTypesTable* s_tTypes;  // current table; null until read

    static void init();  // reads the types (once) and creates the class record
    static DataType* classType;
    static DataType* getClassType();

    static void readConfigFiles();
    static void readConfigFilesPath(const char* list);
    static void readConfigFilesDir(const char* folder);
    static bool readTypesTable(const char* path);
    static FeedObjectTypesTable* getTypesTable() { return s_tTypes; }
    static FeedObjectType* getObjectTypeByName(const char* name);

    static FeedObject* createObject(FeedObjectType* type, const char* name);
    static FeedObject* createObject(const char* typeName, const char* name);
    // Null for an unknown type or a size above fontis::kMaxArrayCount.
    static FeedArray* createArray(const char* typeName, const char* name, int size);

    static void getTypeNames(std::vector<char*>* out);
    static void getTypeFieldNames(const char* typeName, std::vector<char*>* out);
    // One line per field ("type \t name;" or "type \t name[size];"), by field name;
    // the empty text when the type does not exist.
    static std::string getTypeFieldsDescription(const char* typeName);
    static void dumpAllTypes(std::ostream& out);

    static const char* get_ConfigFolder();
    static void set_ConfigFolder(const char* list);
    static int get_NofExtraTypes() { return i_NofExtraTypes; }
    static void set_NofExtraTypes(int n) { i_NofExtraTypes = n; }
    static bool get_OnTheFlyFTFile() { return b_EnableOnTheFlyFTFile; }
    static void set_OnTheFlyFTFile(bool on) { b_EnableOnTheFlyFTFile = on; }

    static int i_NofExtraTypes;
    static bool b_EnableOnTheFlyFTFile;

    // Builds the members a type declares into node (an object, or each element of an
    // array through the array). Used by arrays for their elements.
    static void buildMembers(FeedStructure* node, FeedObjectType* type);

    // Where the definitions were looked for and which files were read, for a
    // message about a type they do not define: "files read: ...; folders
    // searched for *.ft files: ..." (or the file an environment variable names).
    static std::string describeDefinitionFiles();

private:
    FeedObjectType* m_objectType = nullptr;
    std::string m_missingType;
};
