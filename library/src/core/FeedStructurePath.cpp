// Path resolution below a structure.
#include <cstring>
#include <string>

#include "ClassKinds.h"
#include "PoolSize.h"
#include "Report.h"
#include "fontis/DataValue.h"
#include "fontis/FeedStructure.h"
#include "fontis/Limits.h"
#include "fontis/TextHelpers.h"
#include "fontis/TypedSegments.h"

using fontis::detail::ClassKind;

namespace {
const ClassKind kTable("DataHashTable");
}

namespace {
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

// A typed segment met an existing child.
void retype(DataField* child, char* type, bool tableSegment, const char* tableType) {
    const TypedSegmentHooks& hooks = getTypedSegmentHooks();
    if (!hooks.applyType) return;
    if (tableSegment) {
        // The table of that name is reused; only an object type given after the second
        // ":" is applied to it.
        if (tableType && *tableType && kTable.of(child)) hooks.applyType(child, tableType);
        return;
    }
    stripCount(type);
    hooks.applyType(child, type);
}

// A typed segment names a child that does not exist yet; null when nothing was made.
DataField* createTyped(char* type, const char* name, bool tableSegment, const char* tableType) {
    const TypedSegmentHooks& hooks = getTypedSegmentHooks();
    // Objects and arrays are charged by the hooks, with their whole cost.
    const bool single = std::strcmp(type, "string") == 0 || std::strcmp(type, "node") == 0 || tableSegment;
    if (single && !fontis::detail::roomInPool(1, (std::string("field \"") + name + "\"").c_str())) return nullptr;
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

DataField* FeedStructure::getField(const char* path, int instance, int resolveKey) {
    if (!path || fontis::detail::refuseLongPath(path)) {
        setBroadcastPending(false, nullptr);
        return nullptr;
    }
    const std::size_t length = std::strlen(path);
    // Only this level's segment is copied (it is cut up in place); the rest of the
    // path is handed on as it stands.
    const char* slash = static_cast<const char*>(std::memchr(path, '/', length));
    const std::size_t segment = slash ? static_cast<std::size_t>(slash - path) : length;
    char buffer[fontis::kMaxPathLength + 1];
    std::memcpy(buffer, path, segment);
    buffer[segment] = '\0';
    setBroadcastNode(this);

    // "[type:]name[index]", cut with the lengths at hand (the segment holds no NUL).
    char* name = buffer;
    std::size_t nameLength = segment;
    const char* rest = slash ? slash + 1 : nullptr;
    char* type = nullptr;
    if (char* colon = static_cast<char*>(std::memchr(name, ':', nameLength))) {
        *colon = '\0';
        type = name;
        nameLength -= static_cast<std::size_t>(colon + 1 - name);
        name = colon + 1;
    }
    char* index = nullptr;
    if (char* bracket = static_cast<char*>(std::memchr(name, '[', nameLength))) {
        *bracket = '\0';
        index = bracket + 1;
        nameLength = static_cast<std::size_t>(bracket - name);
    }
    setBroadcastPending(false, nullptr);

    if (name[0] == '*') {
        setBroadcastPending(true, rest ? rest : "");
        return nullptr;
    }
    if (std::strncmp(name, "..", 2) == 0 && getParent()) {
        return rest ? getParent()->getField(rest, instance, resolveKey) : nullptr;
    }

    // "DataHashTable:name:ObjType": the table is filed (and looked up) under name alone,
    // so resolving the segment again finds the same table.
    const bool tableSegment = type && std::strcmp(type, "DataHashTable") == 0;
    const char* tableType = nullptr;
    if (tableSegment) {
        if (char* colon = static_cast<char*>(std::memchr(name, ':', nameLength))) {
            *colon = '\0';
            tableType = colon + 1;
            nameLength = static_cast<std::size_t>(colon - name);
        }
    }

    if (name[0] == '\0') return nullptr;  // an empty name matches no child
    if (m_children.empty() && !type) return nullptr;

    DataField* f = findChild(std::string_view(name, nameLength));
    if (f && type) {
        retype(f, type, tableSegment, tableType);
        f->keepAlive();
        f->setParent(this, -1);
    } else if (!f && type) {
        if (nameLength > static_cast<std::size_t>(fontis::kMaxNameLength)) return nullptr;
        f = createTyped(type, name, tableSegment, tableType);
        if (!f) return nullptr;
        f->keepAlive();
        if (!addField(f, -1)) {
            DataField::destroy(f);
            return nullptr;
        }
    } else if (!f) {
        return nullptr;
    }

    const bool table = kTable.of(f);
    const TypedSegmentHooks& hooks = getTypedSegmentHooks();
    if (rest) {
        if (table) {
            if (!index) return f;
            splitAt(index, ']');
            if (std::strchr(index, ',')) return f;
            DataNode* object = hooks.tableObject ? hooks.tableObject(f, trimKey(index)) : nullptr;
            return object ? object->getField(rest, instance, 1) : nullptr;
        }
        if (f->isOfType(DataNode::getClassType())) {
            int element = 0;
            if (index) parseIndex(index, element);  // -1 without digits: no element
            return static_cast<DataNode*>(f)->getField(rest, element, 1);
        }
        return f;
    }
    if (table && index) {
        splitAt(index, ']');
        if (!resolveKey) return f;
        return hooks.tableObject ? hooks.tableObject(f, trimKey(index)) : nullptr;
    }
    return f;
}
