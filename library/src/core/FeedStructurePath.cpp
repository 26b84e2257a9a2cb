// Path resolution below a structure: the walk down a path's segments, each a name,
// with a type or a range or a key (core/PathSegment.h, core/TypedChild.h).
#include <cstring>
#include <typeinfo>

#include "core/ClassKinds.h"
#include "core/PathSegment.h"
#include "core/PathStop.h"
#include "core/PathStopNotes.h"
#include "core/TypedChild.h"
#include "fontis/FeedArray.h"
#include "fontis/FeedObject.h"
#include "fontis/FeedStructure.h"
#include "fontis/Fontis.h"
#include "fontis/TextHelpers.h"
#include "fontis/TypedSegments.h"

using fontis::detail::kKeyedTable;
using fontis::detail::PathSegment;
using fontis::detail::PathSegments;
using fontis::detail::PathStop;

namespace {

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

// Where the walk goes from a segment: on with the rest of the path below `node`, or
// nowhere, `answer` being what the path names.
struct Onward {
    DataNode* node = nullptr;
    int instance = 0;
    int resolveKey = 1;
    DataField* answer = nullptr;
};

Onward answer(DataField* f) { return {.answer = f}; }

// The child a segment names: by its name, or as its type says.
DataField* childNamed(FeedStructure& at, PathSegment& segment, PathStop* where) {
    if (segment.nameLength == 0) return nullptr;  // an empty name matches no child
    if (segment.type) return fontis::detail::typedChild(at, segment, where);
    return at.getChildren().empty() ? nullptr : at.findChild(segment.nameText());
}

// The object filed under a key in a keyed table ("table[ key ]", cut at its "]"), null
// when none: leading white space and trailing blanks and tabs are no part of a key.
DataNode* rowUnder(DataField* table, char* key) {
    const TypedSegmentHooks& hooks = getTypedSegmentHooks();
    key = skipBlanks(key);
    std::size_t n = std::strlen(key);
    while (n > 0 && (key[n - 1] == ' ' || key[n - 1] == '\t')) key[--n] = '\0';
    return hooks.tableObject ? hooks.tableObject(table, key) : nullptr;
}

// What the path's last segment names: the child, or with a key on a keyed table the
// object under the key when keys are resolved.
DataField* lastStep(DataField* f, char* index, int resolveKey) {
    if (!index || !kKeyedTable.of(f)) return f;
    splitAt(index, ']');
    if (!resolveKey) return f;
    return rowUnder(f, index);
}

// "table[key]/rest" goes on below the object under the key; a table without a key,
// or with several, is what the path names.
Onward pastKey(DataField* table, char* index, int instance) {
    if (!index) return answer(table);
    splitAt(index, ']');
    if (std::strchr(index, ',')) return answer(table);
    DataNode* row = rowUnder(table, index);
    return row ? Onward{.node = row, .instance = instance} : answer(nullptr);
}

// "name[i]/rest" goes on below the element i of an array of the library's own, or
// below the node (as its instance i).
Onward pastIndex(DataNode* node, char* index, bool array) {
    int element = 0;
    if (index) parseIndex(index, element);  // -1 without digits: no element
    if (!array) return {.node = node, .instance = element};
    // What the array's getField does: the element's getField takes the rest.
    FeedObject* next = static_cast<FeedArray*>(node)->getObject(element);
    return next ? Onward{.node = next, .instance = element} : answer(nullptr);
}

// Where the rest of the path goes below the child a segment named: into a keyed
// table's row, an array's element or a node; a value holds nothing of the rest.
Onward below(DataField* f, PathSegment& segment, int instance, PathStop* where) {
    const bool array = plainArray(f);
    if (!array && !resolvesHere(f)) {
        if (kKeyedTable.of(f)) return pastKey(f, segment.index, instance);
        if (!f->isOfType(DataNode::getClassType())) {
            fontis::detail::noteStop(where, PathStop::Kind::PastValue, f->getName(), segment.rest);
            return answer(f);
        }
    }
    return pastIndex(static_cast<DataNode*>(f), segment.index, array);
}

// Where a segment leads from `at` ("*" aside, which only the walk itself records).
Onward step(FeedStructure& at, PathSegment& segment, int instance, int resolveKey, PathStop* where) {
    if (segment.stepsUp() && at.getParent())
        return segment.rest ? Onward{.node = at.getParent(), .instance = instance, .resolveKey = resolveKey}
                            : answer(nullptr);
    DataField* f = childNamed(at, segment, where);
    if (!f) return answer(nullptr);
    if (!segment.rest) return answer(lastStep(f, segment.index, resolveKey));
    return below(f, segment, instance, where);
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
    // path is a part of what was measured, and no further call is needed. Below a node
    // of another class, the node's own getField takes the rest.
    PathSegments segments(path);
    PathSegment segment;
    for (FeedStructure* at = this;;) {
        if (!segments.read(segment)) {
            setBroadcastPending(false, nullptr);
            return nullptr;
        }
        setBroadcastNode(at);
        setBroadcastPending(false, nullptr);
        if (segment.broadcasts()) {
            setBroadcastPending(true, segment.rest ? segment.rest : "");
            return nullptr;
        }
        const Onward onward = step(*at, segment, instance, resolveKey, where);
        if (!onward.node) return onward.answer;
        if (!resolvesHere(onward.node)) return onward.node->getField(segment.rest, onward.instance, onward.resolveKey);
        at = static_cast<FeedStructure*>(onward.node);
        instance = onward.instance;
        resolveKey = onward.resolveKey;
        segments.moveOn(segment);
    }
}
