// Seam between path resolution (FeedStructure::getField, DataField::getFullPath) and
// the classes made from object types (objects, arrays, keyed tables).
//
// The core resolves "string:" and "node:" segments itself. Everything that needs an
// object, an array or a keyed table goes through these hooks, which the object-type code
// installs once (for example from a static initialiser in its own source file inside
// FontisLib). A hook left null makes the corresponding segment resolve to null (and
// getFullPath write an element's index instead of its key).
//
// The core has already done the checks every hook may rely on:
//  - names are non-empty and at most fontis::kMaxNameLength characters will be kept;
//  - createArray's count is between 0 and fontis::kMaxArrayCount (a larger count is
//    refused with a message before the hook is called);
//  - applyType never receives "DataHashTable", and receives an array type without its
//    "[count]" ("Team[3]:arr" on an existing array applies "Team");
//  - a "DataHashTable:name:ObjType" segment first looks for an existing child "name"
//    (which is reused); createTable is called only when there is none.
// The core registers the keep-alive handler "DUMMY" on the field a create hook returns
// and files it in the structure; hooks must not file it themselves.
#pragma once

class DataField;
class DataNode;

struct TypedSegmentHooks {
    // "ObjType:name" with no child name: a new object of the type, or null (unknown type).
    DataField* (*createObject)(const char* type, const char* name) = nullptr;
    // "ObjType[count]:name" with no child name: a new array of count objects, or null.
    DataField* (*createArray)(const char* type, const char* name, int count) = nullptr;
    // "DataHashTable:name:ObjType" with no child name: a new keyed table whose object
    // type is objectType (may be the empty text), or null.
    DataField* (*createTable)(const char* name, const char* objectType) = nullptr;
    // A typed segment met an existing child: an object takes type as its object type
    // (when that type exists and differs), an array or keyed table through
    // setObjectType(type); anything else ignores it.
    void (*applyType)(DataField* child, const char* type) = nullptr;
    // The object filed under exactly key in a keyed table, or null; never creates.
    DataNode* (*tableObject)(DataField* table, const char* key) = nullptr;
    // The key under which element is filed in table, or null.
    const char* (*tableKeyOf)(DataField* table, DataField* element) = nullptr;
};

// Installs the hooks (copied); call again to replace them.
void setTypedSegmentHooks(const TypedSegmentHooks& hooks);
const TypedSegmentHooks& getTypedSegmentHooks();
