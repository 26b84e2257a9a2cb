#include "core/TypedChild.h"

#include <cstring>
#include <string>

#include "core/ClassKinds.h"
#include "core/PathStopNotes.h"
#include "core/PoolSize.h"
#include "core/Report.h"
#include "fontis/DataValue.h"
#include "fontis/FeedArray.h"
#include "fontis/FeedStructure.h"
#include "fontis/TextHelpers.h"
#include "fontis/TypedSegments.h"

namespace fontis::detail {

namespace {

// "Team[3]" -> "Team" (in place): an existing array takes the type, not the count.
void stripCount(char* type) {
    if (char* bracket = std::strchr(type, '[')) *bracket = '\0';
}

// A typed segment met an existing child that is no keyed table. A table segment
// makes a table or names one: it retypes nothing.
void retype(DataField* child, const PathSegment& segment) {
    const TypedSegmentHooks& hooks = getTypedSegmentHooks();
    if (segment.tableSegment || !hooks.applyType) return;
    stripCount(segment.type);
    hooks.applyType(child, segment.type);
}

// Whether a typed segment names the keyed table: only with the table's own type, for
// any other (string:, node:, or the object type after "DataHashTable:name:") would
// replace what its rows are. A table segment without an object type names it too.
// When it does not, `stop` learns that the table stays as it is.
bool namesTable(DataField* table, const PathSegment& segment, PathStop* stop) {
    const char* tableType = segment.tableType;
    if (segment.tableSegment && (!tableType || !*tableType)) return true;
    if (!segment.tableSegment) stripCount(segment.type);
    const char* named = segment.tableSegment ? tableType : segment.type;
    const char* own = static_cast<FeedArray*>(table)->getObjectTypeName();
    if (own && std::strcmp(own, named) == 0) return true;
    noteStop(stop, PathStop::Kind::TableKept, table->getName(), segment.rest);
    if (stop) {
        stop->told().type = segment.tableSegment ? std::string("DataHashTable:") + table->getName() + ":" + tableType
                                                 : std::string(segment.type) + ":";
        stop->told().tableType = own ? own : "";
    }
    return false;
}

// A typed segment names a child that does not exist yet; null when nothing was made.
DataField* createTyped(char* type, const char* name, bool tableSegment, const char* tableType) {
    const TypedSegmentHooks& hooks = getTypedSegmentHooks();
    // Objects and arrays are charged by the hooks, with their whole cost.
    const bool single = std::strcmp(type, "string") == 0 || std::strcmp(type, "node") == 0 || tableSegment;
    const long long bytes = fieldBytes(std::strlen(name)) + (tableSegment ? kArrayBytes : 0);
    if (single && !roomInPool(bytes, (std::string("field \"") + name + "\"").c_str())) return nullptr;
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
            report("array \"%s\" of type \"%s\": %d elements refused (at most %d)", name, type, count,
                   fontis::kMaxArrayCount);
            return nullptr;
        }
        return hooks.createArray ? hooks.createArray(type, name, count) : nullptr;
    }
    return hooks.createObject ? hooks.createObject(type, name) : nullptr;
}

// The child made for a typed segment and filed in `at`; null when none was.
DataField* madeChild(FeedStructure& at, const PathSegment& segment, PathStop* stop) {
    if (segment.rest && std::strcmp(segment.type, "string") == 0) {
        // A value made here would hold nothing of the rest.
        noteStop(stop, PathStop::Kind::NotMade, segment.nameText(), segment.rest);
        return nullptr;
    }
    if (segment.nameLength > static_cast<std::size_t>(fontis::kMaxNameLength)) {
        refuseLongName(segment.nameText());
        return nullptr;
    }
    DataField* f = createTyped(segment.type, segment.name, segment.tableSegment, segment.tableType);
    if (!f) return nullptr;
    f->keepAlive();
    if (!at.addField(f, -1)) {
        DataField::destroy(f);
        return nullptr;
    }
    noteMade(stop, f);
    return f;
}

}  // namespace

DataField* typedChild(FeedStructure& at, PathSegment& segment, PathStop* stop) {
    DataField* f = at.findChild(segment.nameText());
    if (!f) return madeChild(at, segment, stop);
    if (!kKeyedTable.of(f))
        retype(f, segment);
    else if (!namesTable(f, segment, stop))
        return nullptr;
    f->keepAlive();
    f->setParent(&at, -1);
    return f;
}

}  // namespace fontis::detail
