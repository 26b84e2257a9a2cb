// A named container: children filed by name, iterated in byte order of their names.
//
// Ownership: a structure holds one reference (owner = the structure) on each child it
// filed and never deletes children in its destructor; deleteChildren() and the last
// handler leaving (unregisterHandler) delete them.
//
// Paths (getField): segments joined by "/", each "[type:]name[index]". Typed segments
// create what is missing: "string:x" a value, "node:x" a structure; the segments
// "DataHashTable:name:ObjType", "ObjType[n]:name" and "ObjType:name" are resolved
// through the typed-segment hooks (fontis/TypedSegments.h) that the object-type code
// installs. Fields a path creates or types carry the keep-alive handler "DUMMY".
// "*" stops resolution and records the broadcast state (DataNode); ".." steps to the
// parent. A path longer than fontis::kMaxPathLength yields null.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "fontis/DataNode.h"

class ChildIndex;

namespace fontis::detail {
struct PathStop;
DataField* resolvePath(DataNode* node, const char* path, int instance, int resolveKey, PathStop& stop);
}  // namespace fontis::detail

class FeedStructure : public DataNode {
public:
    // Ordered by the bytes of the name; looked up by any text without a copy.
    using ChildMap = std::map<std::string, DataField*, std::less<>>;

    explicit FeedStructure(const char* name);

    using DataNode::dump;

    const char* getTypeName() const override;                                  // 0
    void dump(std::ostream& stream, int from, int to, int withName) override;  // 1 (dumps)
    void dumpXML(std::ostream& stream) override;                               // 2 (dumps)
    void ClearLinks() override;                                                // 3: own links, then every child's
    ~FeedStructure() override;                                                 // 4
    int getSize() override;                                                    // 6: 1
    DataField* clone() override;                                               // 7
    void parse(char* range, char* data) override;                              // 8 (command language)
    bool getData(char** out, int i) override;                                  // 13: false
    void clearData() override;                                                 // 17: every child's clearData()
    // 18: for each child of src (a FeedStructure) whose name does not begin with "#",
    //     the child of the same name here copies it; missing children are not created.
    bool copyData(DataField* src, int srcFrom, int dstFrom, int count) override;

    // 19: files f under its name unless the name is taken; only a filed field gets this
    //     structure as parent (with instance) and a reference. True when filed.
    bool addField(DataField* f, int instance) override;
    void getFieldsVector(std::vector<DataField*>* out) override;                   // 20
    DataField* getField(const char* path, int instance, int resolveKey) override;  // 21
    // 22: erases the direct child whose name equals name exactly (names may hold "/"),
    //     releases this structure's reference and detaches it. Not deleted.
    void removeField(const char* name, int instance) override;
    void removeChildren() override;  // 23
    // 24: every child leaves; a child nothing else refers to is emptied (when a node)
    //     and deleted; a child still referenced stays alive, detached.
    void deleteChildren() override;
    int getNumFields() override;                                                    // 25
    DataField* getFieldByIndex(int i) override;                                     // 26
    void dump() override;                                                           // 27: dump(std::cout, -1, -1, 1)
    bool registerHandler(const char* path, DataHandler* h, int instance) override;  // 30
    bool unregisterHandler(DataHandler* h) override;                                // 31
    bool setFieldSize(const char* path, int n) override;                            // 32
    bool getFieldSize(const char* path, int* n) override;                           // 33
    bool setFieldData(const char* path, std::string* v) override;                   // 34
    bool setFieldData(const char* path, const char* v) override;                    // 35
    bool setFieldData(const char* path, const char* v, int i) override;             // 36
    bool setFieldData(const char* path, std::vector<char*>* values, int from, int to) override;  // 37
    // 38, 39: true only when a text was read (a node has none).
    bool getFieldData(const char* path, std::string* out) override;
    bool getFieldData(const char* path, char** out) override;
    bool getFieldData(const char* path, std::vector<char*>* out, int from, int to) override;  // 40

    // The direct child filed under exactly this name, or null (no path resolution).
    DataField* findChild(const char* name) const;
    DataField* findChild(std::string_view name) const;
    const ChildMap& getChildren() const { return m_children; }

    // Link commands (defined with the command language).
    void parseLinkCommand(const char* text);
    void executeLinkCommand(char* statement);
    bool addLink(const char* src, const char* dst);
    bool removeLink(const char* path);

    // Dumps (defined with the dumps).
    void dumpInternal(std::ostream& stream, int from, int to);
    void dumpListOfFields();

    static DataType* classType;
    static void init();
    static DataType* getClassType();

private:
    friend DataField* fontis::detail::resolvePath(DataNode*, const char*, int, int, fontis::detail::PathStop&);

    // getField's walk; with `stop`, where it stopped short of what the path names
    // and what it made (the library's own callers, through resolvePath).
    DataField* resolve(const char* path, int instance, int resolveKey, fontis::detail::PathStop* stop);

    // Files the child in the map and, for a large structure, in the hash index.
    bool fileChild(DataField* f);
    void forgetIndex();

    ChildMap m_children;
    std::unique_ptr<ChildIndex> m_index;  // only while the structure has many children
};
