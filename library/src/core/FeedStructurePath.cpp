// Path resolution below a structure.
#include <cstring>
#include <string>
#include <typeinfo>

#include "CharSet.h"
#include "ClassKinds.h"
#include "PathStop.h"
#include "PoolSize.h"
#include "Report.h"
#include "fontis/DataValue.h"
#include "fontis/FeedArray.h"
#include "fontis/FeedObject.h"
#include "fontis/FeedStructure.h"
#include "fontis/Fontis.h"
#include "fontis/Limits.h"
#include "fontis/TextHelpers.h"
#include "fontis/TypedSegments.h"

using fontis::detail::ClassKind;
using fontis::detail::PathStop;

namespace {
const ClassKind kTable("DataHashTable");
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Classes whose getField is this one: the walk goes on into them without a call. Their
// records are not tables. (The same class is one type_info object in the library.)
bool resolvesHere(const DataField* f) {
    const std::type_info* t = &typeid(*f);
    const DataType* record = f->getType();
    return (t == &typeid(FeedObject) && record == FeedObject::classType) ||
           (t == &typeid(FeedStructure) && record == FeedStructure::classType) ||
           (t == &typeid(Fontis) && record == Fontis::classType);
}

// An array of the library's own, with its own record (not a table).
bool plainArray(const DataField* f) {
    return &typeid(*f) == &typeid(FeedArray) && f->getType() == FeedArray::classType;
}

// A table key: leading white space and trailing blanks and tabs removed.
char* trimKey(char* text) {
    char* key = skipBlanks(text);
    std::size_t n = std::strlen(key);
    while (n > 0 && (key[n - 1] == ' ' || key[n - 1] == '\t')) key[--n] = '\0';
    return key;
}

// "Team[3]" -> "Team" (in place): an existing array takes the type, not the count.
void stripCount(char* type) {
    if (char* bracket = std::strchr(type, '[')) *bracket = '\0';
}

// Where the walk stopped, for a caller that asked.
void noteStop(PathStop* stop, PathStop::Kind kind, std::string_view name, const char* rest) {
    if (!stop) return;
    stop->kind = kind;
    stop->told().name = name;
    stop->told().rest = rest ? rest : "";
}

// What a typed segment made, for a caller that asked (a statement that then writes
// nothing says so); the first one made is kept.
void noteMade(PathStop* stop, DataField* f) {
    if (!stop || stop->made()) return;
    std::string kind;
    const auto typed = [](const char* type, const std::string& before, const std::string& after) {
        return type ? before + type + after : std::string();
    };
    if (f->isOfType(DataValue::getClassType())) {
        const int n = f->getSize();
        kind = "a value of " + std::to_string(n) + (n == 1 ? " element" : " elements");
    } else if (kTable.of(f)) {
        kind = "a keyed table" + typed(static_cast<FeedArray*>(f)->getObjectTypeName(), " of ", " objects");
    } else if (f->isOfType(FeedArray::getClassType())) {
        auto* array = static_cast<FeedArray*>(f);
        kind =
            "an array of " + std::to_string(array->getSize()) + typed(array->getObjectTypeName(), " ", "") + " objects";
    } else if (f->isOfType(FeedObject::getClassType())) {
        kind = "an object" + typed(static_cast<FeedObject*>(f)->getObjectTypeName(), " of type ", "");
    } else {
        kind = "a structure";
    }
    stop->told().madeName = f->getName();
    stop->told().madeKind = std::move(kind);
}

// A typed segment met an existing child that is no keyed table. A table segment
// makes a table or names one: it retypes nothing.
void retype(DataField* child, char* type, bool tableSegment) {
    const TypedSegmentHooks& hooks = getTypedSegmentHooks();
    if (tableSegment || !hooks.applyType) return;
    stripCount(type);
    hooks.applyType(child, type);
}

// Whether a typed segment names the keyed table: only with the table's own type, for
// any other (string:, node:, or the object type after "DataHashTable:name:") would
// replace what its rows are. A table segment without an object type names it too.
// When it does not, `where` learns that the table stays as it is.
bool namesTable(DataField* table, char* type, bool tableSegment, const char* tableType, PathStop* where,
                const char* rest) {
    if (tableSegment && (!tableType || !*tableType)) return true;
    if (!tableSegment) stripCount(type);
    const char* named = tableSegment ? tableType : type;
    const char* own = static_cast<FeedArray*>(table)->getObjectTypeName();
    if (own && std::strcmp(own, named) == 0) return true;
    noteStop(where, PathStop::Kind::TableKept, table->getName(), rest);
    if (where) {
        where->told().type =
            tableSegment ? std::string("DataHashTable:") + table->getName() + ":" + tableType : std::string(type) + ":";
        where->told().tableType = own ? own : "";
    }
    return false;
}

// A typed segment names a child that does not exist yet; null when nothing was made.
DataField* createTyped(char* type, const char* name, bool tableSegment, const char* tableType) {
    const TypedSegmentHooks& hooks = getTypedSegmentHooks();
    // Objects and arrays are charged by the hooks, with their whole cost.
    const bool single = std::strcmp(type, "string") == 0 || std::strcmp(type, "node") == 0 || tableSegment;
    const long long bytes =
        fontis::detail::fieldBytes(std::strlen(name)) + (tableSegment ? fontis::detail::kArrayBytes : 0);
    if (single && !fontis::detail::roomInPool(bytes, (std::string("field \"") + name + "\"").c_str())) return nullptr;
    if (std::strcmp(type, "string") == 0) return new DataValue(name);
    if (std::strcmp(type, "node") == 0) return new FeedStructure(name);
    if (tableSegment) {
        if (!tableType || !hooks.createTable) return nullptr;
        return hooks.createTable(name, tableType);
    }
    if (char* bracket = std::strchr(type, '[')) {
        *bracket = '\0';
        int count = -1;
        parseIndex(bracket + 1, count);
        if (count < 0 || !*type) return nullptr;
        if (count > fontis::kMaxArrayCount) {
            fontis::detail::report("array \"%s\" of type \"%s\": %d elements refused (at most %d)", name, type, count,
                                   fontis::kMaxArrayCount);
            return nullptr;
        }
        return hooks.createArray ? hooks.createArray(type, name, count) : nullptr;
    }
    return hooks.createObject ? hooks.createObject(type, name) : nullptr;
}
}  // namespace

// A node of another class answers for itself, through its own getField.
DataField* fontis::detail::resolvePath(DataNode* node, const char* path, int instance, int resolveKey, PathStop& stop) {
    if (!node) return nullptr;
    if (resolvesHere(node)) return static_cast<FeedStructure*>(node)->resolve(path, instance, resolveKey, &stop);
    return node->getField(path, instance, resolveKey);
}

DataField* FeedStructure::getField(const char* path, int instance, int resolveKey) {
    return resolve(path, instance, resolveKey, nullptr);
}

DataField* FeedStructure::resolve(const char* path, int instance, int resolveKey, PathStop* where) {
    if (!path) {
        setBroadcastPending(false, nullptr);
        return nullptr;
    }
    // The walk goes down one segment a turn. Where the next level is a structure of the
    // library's own (or an element of its own arrays) it goes on here: the rest of the
    // path is a part of what was measured, and no further call is needed.
    static constexpr CharSet kSegmentStops(std::string_view("\0/:[", 4));
    // The rest of the path below another node: walked on here for a structure of the
    // library's own, by the node's own getField otherwise.
    const auto descend = [where](DataNode* node, const char* rest, int at, int keyed) {
        return resolvesHere(node) ? static_cast<FeedStructure*>(node)->resolve(rest, at, keyed, where)
                                  : node->getField(rest, at, keyed);
    };
    std::size_t length = kNone;  // measured once the first segment is known
    char buffer[fontis::kMaxPathLength + 1];
    for (FeedStructure* at = this;;) {
        // "[type:]name[index]": one look at this level's segment finds its end, its first
        // ":" and the first "[" after that.
        std::size_t colon = kNone;
        std::size_t bracket = kNone;
        const char* stop = path;
        for (;; ++stop) {
            stop = kSegmentStops.find(stop);
            if (*stop == ':') {
                if (colon == kNone) {
                    colon = static_cast<std::size_t>(stop - path);
                    bracket = kNone;
                }
            } else if (*stop == '[') {
                if (bracket == kNone) bracket = static_cast<std::size_t>(stop - path);
            } else {
                break;  // "/" or the end
            }
        }
        const std::size_t segment = static_cast<std::size_t>(stop - path);
        if (length == kNone) {
            // A path of one segment has just been measured.
            length = *stop ? fontis::detail::boundedPathLength(path) : segment;
            if (length > static_cast<std::size_t>(fontis::kMaxPathLength)) {
                if (!*stop) fontis::detail::boundedPathLength(path);  // says why
                setBroadcastPending(false, nullptr);
                return nullptr;
            }
        }
        setBroadcastNode(at);
        setBroadcastPending(false, nullptr);
        const char* rest = segment < length ? path + segment + 1 : nullptr;

        // A segment with a type or an index is copied to be cut up in place; a plain name
        // is read where it stands.
        const char* name = path;
        std::size_t nameLength = segment;
        char* type = nullptr;
        char* index = nullptr;
        if (colon != kNone || bracket != kNone) {
            std::memcpy(buffer, path, segment);
            buffer[segment] = '\0';
            char* cut = buffer;
            if (colon != kNone) {
                buffer[colon] = '\0';
                type = buffer;
                cut = buffer + colon + 1;
                nameLength = segment - colon - 1;
            }
            if (bracket != kNone) {
                buffer[bracket] = '\0';
                index = buffer + bracket + 1;
                nameLength = static_cast<std::size_t>(buffer + bracket - cut);
            }
            name = cut;
        }
        const std::string_view nameText(name, nameLength);

        if (nameLength > 0 && name[0] == '*') {
            setBroadcastPending(true, rest ? rest : "");
            return nullptr;
        }
        if (nameText.substr(0, 2) == ".." && at->getParent()) {
            return rest ? descend(at->getParent(), rest, instance, resolveKey) : nullptr;
        }

        // "DataHashTable:name:ObjType": the table is filed (and looked up) under name alone,
        // so resolving the segment again finds the same table.
        const bool tableSegment = type && std::strcmp(type, "DataHashTable") == 0;
        const char* tableType = nullptr;
        if (tableSegment) {
            // name lies in the buffer here: the segment has a type.
            if (char* second = static_cast<char*>(std::memchr(buffer + colon + 1, ':', nameLength))) {
                *second = '\0';
                tableType = second + 1;
                nameLength = static_cast<std::size_t>(second - name);
            }
        }

        if (nameLength == 0) return nullptr;  // an empty name matches no child
        if (at->m_children.empty() && !type) return nullptr;

        DataField* f = at->findChild(std::string_view(name, nameLength));
        if (f && type) {
            if (!kTable.of(f))
                retype(f, type, tableSegment);
            else if (!namesTable(f, type, tableSegment, tableType, where, rest))
                return nullptr;
            f->keepAlive();
            f->setParent(at, -1);
        } else if (!f && type) {
            if (rest && std::strcmp(type, "string") == 0) {
                // A value made here would hold nothing of the rest.
                noteStop(where, PathStop::Kind::NotMade, std::string_view(name, nameLength), rest);
                return nullptr;
            }
            if (nameLength > static_cast<std::size_t>(fontis::kMaxNameLength)) {
                fontis::detail::refuseLongName(std::string_view(name, nameLength));
                return nullptr;
            }
            f = createTyped(type, name, tableSegment, tableType);
            if (!f) return nullptr;
            f->keepAlive();
            if (!at->addField(f, -1)) {
                DataField::destroy(f);
                return nullptr;
            }
            noteMade(where, f);
        } else if (!f) {
            return nullptr;
        }

        if (!rest) {
            if (!index || !kTable.of(f)) return f;
            splitAt(index, ']');
            if (!resolveKey) return f;
            const TypedSegmentHooks& hooks = getTypedSegmentHooks();
            return hooks.tableObject ? hooks.tableObject(f, trimKey(index)) : nullptr;
        }
        // Where the rest goes: into a structure or array element of the library's own
        // here; through the child's getField otherwise.
        const bool array = plainArray(f);
        if (!array && !resolvesHere(f)) {
            if (kTable.of(f)) {
                if (!index) return f;
                splitAt(index, ']');
                if (std::strchr(index, ',')) return f;
                const TypedSegmentHooks& hooks = getTypedSegmentHooks();
                DataNode* object = hooks.tableObject ? hooks.tableObject(f, trimKey(index)) : nullptr;
                return object ? descend(object, rest, instance, 1) : nullptr;
            }
            if (!f->isOfType(DataNode::getClassType())) {
                noteStop(where, PathStop::Kind::PastValue, f->getName(), rest);
                return f;
            }
        }
        int element = 0;
        if (index) parseIndex(index, element);  // -1 without digits: no element
        DataField* next = f;
        if (array) {
            // What the array's getField does: the element's getField takes the rest.
            next = static_cast<FeedArray*>(f)->getObject(element);
            if (!next) return nullptr;
        }
        if (!resolvesHere(next)) return static_cast<DataNode*>(next)->getField(rest, element, 1);
        at = static_cast<FeedStructure*>(next);
        length -= static_cast<std::size_t>(rest - path);
        path = rest;
        instance = element;
        resolveKey = 1;
    }
}
