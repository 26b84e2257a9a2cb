// Object types: named lists of field declarations read from "*.ft" definition files.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class FeedObject;
class FeedArray;
class FeedObjectTypesTable;
namespace fontis_types {
class TypeGrowth;
class TypeIndex;
}  // namespace fontis_types

// One declaration of an object type: "type name[size] = default".
class FeedObjectField {
public:
    FeedObjectField() = default;
    FeedObjectField(const FeedObjectField&) = default;
    FeedObjectField& operator=(const FeedObjectField&) = default;
    virtual ~FeedObjectField() = default;

    const char* getType() const { return m_type.c_str(); }
    void setType(const char* t) { m_type = t ? t : ""; }
    const char* getName() const { return m_name.c_str(); }
    void setName(const char* n) { m_name = n ? n : ""; }
    const char* getDefaultValue() const { return m_default.c_str(); }
    void setDefaultValue(const char* v) { m_default = v ? v : ""; }
    int getSize() const { return m_size; }
    void setSize(int n) { m_size = n; }

    // Reads one declaration "type name[size] = default" (syntax only: whether
    // the type is known is the declaring type's business). False, nothing
    // changed, when it names no field.
    bool parse(const char* declaration);

    // One line of the type dump (dumpSpec) at the current dump depth; a field of
    // an object type lists that type's declarations one level deeper.
    void dumpSpec(std::ostream& out, FeedObjectTypesTable* table) const;
    void dumpXML(std::ostream& out) const;

private:
    std::string m_type = "Unknown";
    std::string m_name = "No name";
    std::string m_default;
    int m_size = 1;
};

class FeedObjectType {
public:
    using CreateObjectFunc = FeedObject* (*)(char* name);
    using CreateArrayFunc = FeedArray* (*)(char* name);

    explicit FeedObjectType(const char* name = "");
    FeedObjectType(const FeedObjectType&) = delete;
    FeedObjectType& operator=(const FeedObjectType&) = delete;
    virtual ~FeedObjectType();

    const char* getName() const { return m_name.c_str(); }
    void setName(const char* n);

    // Reads a type body "{ decl; decl; ... }" and adds every accepted declaration.
    // Declaration types must be "string" or types of `table` (the current types
    // table when null).
    bool parse(const char* body, const FeedObjectTypesTable* table = nullptr);
    // Takes ownership. Refuses (deletes it, answers false, prints why) a declaration
    // whose type contains this type, directly or through others (building it would never
    // end), one whose name is already declared here, and one that would make this type
    // or a type holding it larger than fontis::kMaxTypeSize or make their objects nest
    // deeper than fontis::kMaxNestingDepth levels.
    bool addField(FeedObjectField* f);
    void removeAll();  // forgets the declarations (they are not deleted)

    // Declarations in declaration order (names are unique).
    void getFieldsList(std::vector<FeedObjectField*>& out) const;
    void getFieldsList(std::vector<char*>& names) const;
    const std::vector<FeedObjectField*>& fields() const { return m_fields; }

    // One line per field name in ascending name order.
    std::string getFieldsDescription() const;

    void dumpSpec(std::ostream& out, FeedObjectTypesTable* table, int indent) const;
    void dumpXML(std::ostream& out) const;

    // Values and objects one object of this type holds through its members (sub-types
    // looked up in `table`): a value of n elements counts n, an object 1 plus what it
    // holds, an array of n objects n times that. Saturates just above
    // fontis::kMaxTypeSize, also for a type whose objects would nest deeper than
    // fontis::kMaxNestingDepth levels.
    long long instanceSize(const FeedObjectTypesTable* table) const;
    // What making one object of this type costs: itself and instanceSize.
    long long objectCost(const FeedObjectTypesTable* table) const { return 1 + instanceSize(table); }

    void setCreateObjectFunc(CreateObjectFunc f) { m_createObject = f; }
    void setCreateArrayFunc(CreateArrayFunc f) { m_createArray = f; }
    FeedObject* createObject();
    FeedArray* createArray();

    // "name = rest": name := trimmed text before '=', text := after it without
    // leading white space. False when there is no '='.
    static bool parseGetName(char** text, char* name);

    // How many member declarations the checks of types (sizes, containment) have
    // looked at in this process: reading a definition text must cost work in
    // proportion to its length, whatever it declares.
    static long long declarationsExamined();
    // Those, and the holders of grown types brought up to date, in this process:
    // the work one definition text may take is bounded by
    // fontis::definitionTextSteps.
    static long long typeChecksWork();

private:
    friend class FeedObjectTypesTable;
    friend class fontis_types::TypeGrowth;

    bool addFieldIn(FeedObjectField* f, fontis_types::TypeGrowth& growth);
    // True when a field of that name is already declared here.
    bool declares(const char* fieldName) const;

    std::string m_name;
    // The table the type was first added to, whose index follows its growth; shared
    // when it was added to another table too.
    const FeedObjectTypesTable* m_table = nullptr;
    bool m_shared = false;
    std::vector<FeedObjectField*> m_fields;
    // The names of m_fields, so that a declaration is checked in constant time.
    std::unordered_set<std::string> m_names;
    CreateObjectFunc m_createObject = nullptr;
    CreateArrayFunc m_createArray = nullptr;
};

// Every known object type, sorted by name after each reading.
class FeedObjectTypesTable {
public:
    FeedObjectTypesTable();
    FeedObjectTypesTable(const FeedObjectTypesTable&) = delete;
    FeedObjectTypesTable& operator=(const FeedObjectTypesTable&) = delete;
    virtual ~FeedObjectTypesTable();

    FeedObjectType* find(const char* name) const;
    void add(FeedObjectType* t);  // takes ownership
    void sortByName();
    int size() const { return static_cast<int>(m_types.size()); }
    const std::vector<FeedObjectType*>& types() const { return m_types; }

    // "string" and the names of every type added so far.
    bool isKnownTypeName(const char* name) const;

    // Reads one definition text (the whole content of a "*.ft" file; `source` names
    // it in messages). Once checking its types has taken more than
    // fontis::definitionTextSteps for its length and the types read before it, the
    // statements left are refused with a message: false then.
    bool parseDefinitions(const std::string& text, const std::string& source = "definition text");

    // "Type <name> {" / declarations / "};" for each type, depth reset to 0.
    void dump(std::ostream& out);

private:
    friend class FeedObjectType;
    friend class fontis_types::TypeGrowth;

    // What the types hold, kept as they grow (made when first asked for).
    fontis_types::TypeIndex& index() const;

    std::vector<FeedObjectType*> m_types;
    // The first type added under each name, found in constant time.
    std::unordered_map<std::string, FeedObjectType*> m_byName;
    mutable std::unique_ptr<fontis_types::TypeIndex> m_index;
};
