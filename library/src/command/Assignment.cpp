// Assignment texts: "path = value; ..." written into the pool.
#include <algorithm>
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

#include "budget/CommandBudget.h"
#include "command/CommandDepth.h"
#include "command/CommandText.h"
#include "command/SkippedStatements.h"
#include "command/StatementCuts.h"
#include "core/PathStop.h"
#include "core/PlainNames.h"
#include "fontis/CommandDiagnostics.h"
#include "fontis/DataHashTable.h"
#include "fontis/DataValue.h"
#include "fontis/FeedArray.h"
#include "fontis/FeedObject.h"
#include "fontis/FeedStructure.h"
#include "fontis/Fontis.h"
#include "fontis/Limits.h"
#include "text/RangeText.h"

namespace {

using fontis_cmd::detail::CommandThread;

void runStatement(DataNode* node, char* statement, char* equals, int instance, CommandThread& thread);

// The library's own node classes run a text's statements without the virtual
// call; none of them overrides executeCommand.
bool ofLibraryClass(const DataNode* node) {
    const std::type_info& t = typeid(*node);
    return t == typeid(Fontis) || t == typeid(FeedStructure) || t == typeid(FeedObject) || t == typeid(FeedArray) ||
           t == typeid(DataHashTable) || t == typeid(DataNode);
}
void assign(DataNode* node, char* statement, char* equals, int instance, CommandThread& thread);

// Runs a text the caller may cut up, statement by statement.
void runText(DataNode* node, char* text, int instance, CommandThread& thread = fontis_cmd::detail::commandThread()) {
    fontis_cmd::ReentryGuard guard(thread);
    if (!guard.ok()) return;
    fontis_cmd::forEachStatement(text,
                                 [&](char* stmt, char* equals) { runStatement(node, stmt, equals, instance, thread); });
}

// Items of a list split in place at "," outside braces and quoted stretches.
std::vector<char*> splitItemsInPlace(char* text) {
    std::vector<char*> items;
    char* s = text;
    while (s) {
        char* rest = splitOutside(s, ',');
        items.push_back(s);
        s = rest;
    }
    return items;
}

bool isSingle(const fontis_text::RangePiece& p) { return p.single || p.from == p.to; }

int asIndex(long long v) { return static_cast<int>(std::min<long long>(v, fontis::kMaxIndex)); }

// An index that names no element of a field of `size` elements.
void reportOutOfRange(long long index, DataField* f, int size) {
    if (!fontis_cmd::reportingSkipped()) return;
    fontis_cmd::reportSkipped("index " + std::to_string(index) + " is out of range, " +
                              fontis_cmd::quotedName(f->getName()) + " has " + std::to_string(size) +
                              (size == 1 ? " element" : " elements"));
}

// Why a statement's path named nothing where the walk stopped short of its end: a
// value holds no fields, so a path past one names nothing and the value is neither
// written nor made; a typed path leaves a keyed table as it is.
void reportStop(const fontis::detail::PathStop& stop, CommandThread& thread) {
    using Kind = fontis::detail::PathStop::Kind;
    if (!fontis_cmd::reportingSkipped(thread) || !stop.texts) return;
    const fontis::detail::PathStop::Texts& at = *stop.texts;
    const std::string named = fontis_cmd::quotedName(at.name.c_str());
    if (stop.kind == Kind::TableKept) {
        // A typed path on a keyed table would have replaced what its objects are.
        fontis_cmd::reportSkipped("the keyed table " + named +
                                      (at.tableType.empty() ? "" : " of " + at.tableType + " objects") +
                                      " stays as it is: a typed path (" + fontis_cmd::quotedName(at.type.c_str()) +
                                      ") changes no table; name it without a type (" +
                                      fontis_cmd::quotedName((at.name + "[key]={{...}}").c_str()) +
                                      " writes the object under key, and makes it when missing)",
                                  thread);
        return;
    }
    // A path that ends with the "/" after the value names an empty name in it.
    const std::string holds = at.rest.empty() ? ", and the \"/\" after it names no field"
                                              : ", which holds no " + fontis_cmd::quotedName(at.rest.c_str());
    if (stop.kind == Kind::PastValue) {
        fontis_cmd::reportSkipped(named + " is a value" + holds, thread);
        return;
    }
    std::string why = "\"string:\" would make " + named + " a value" + holds;
    if (fontis::detail::statementNamesChild(nullptr, at.rest))
        why += "; " + fontis_cmd::quotedName(("node:" + at.name + "/string:" + at.rest).c_str()) +
               " makes a structure " + named + " holding it";
    fontis_cmd::reportSkipped(why, thread);
}

// The inside of the block in braces a node's value (or item) must be. Anything else,
// a quoted stretch above all, is text, which a node cannot hold: it changes nothing,
// and the console is told so.
char* blockFor(const DataField* node, char* value) {
    char* inner = fontis_cmd::cutBraceBlock(value);
    if (!inner && fontis_cmd::reportingSkipped())
        fontis_cmd::reportSkipped(fontis_cmd::quotedName(node->getName()) + " takes a block in braces, not text");
    return inner;
}

// A key the table lacks got no object from the statement, for this reason.
void reportNoRow(DataHashTable* table, const std::string& key, const std::string& why) {
    using fontis_cmd::quotedName;
    if (fontis_cmd::reportingSkipped())
        fontis_cmd::reportSkipped("key " + quotedName(key.c_str()) + " has no object in " +
                                  quotedName(table->getName()) + ", and none is made: " + why);
}

}  // namespace

// ---- entry points ----

void DataNode::parseCommand(const char* text, int instance) {
    if (!text) return;
    fontis_cmd::CommandTextScope budget;
    CommandThread& thread = budget.thread();
    // One walk copies the text, cuts its statements and measures its nesting; an
    // outside entry refuses a text too deep before any statement runs.
    const fontis_cmd::StatementCuts statements(text);
    if (fontis_cmd::atTopLevel(thread) && statements.deepest() > fontis::kMaxNestingDepth) {
        fontis_cmd::reportDeepText();
        return;
    }
    fontis_cmd::ReentryGuard guard(thread);
    if (!guard.ok()) return;
    statements.forEach([&](char* stmt, char* equals) { runStatement(this, stmt, equals, instance, thread); });
}

void DataNode::executeCommand(char* statement, int instance) {
    if (!statement) return;
    fontis_cmd::CommandTextScope budget;
    fontis_cmd::ReentryGuard guard(budget.thread());
    if (!guard.ok()) return;
    if (guard.outermost() && fontis_cmd::refuseDeepText(statement)) return;
    assign(this, statement, std::strchr(statement, '='), instance, budget.thread());
}

namespace {

// A statement of a text being run: its own budget scope and level of re-entry, as an
// outside statement has.
void runStatement(DataNode* node, char* statement, char* equals, int instance, CommandThread& thread) {
    // A node of a class from outside the library may override executeCommand:
    // it is handed each statement, as the command's own entry point.
    if (!ofLibraryClass(node)) {
        node->executeCommand(statement, instance);
        return;
    }
    fontis_cmd::CommandTextScope budget(thread);
    fontis_cmd::ReentryGuard guard(thread);
    if (!guard.ok()) return;
    assign(node, statement, equals, instance, thread);
}

// The assignment "path = value" (equals is its first "="), on node.
void assign(DataNode* node, char* statement, char* equals, int instance, CommandThread& thread) {
    using namespace fontis_cmd;
    StatementBeingRun named(thread, statement);

    // Followers that are nodes repeat the statement first (the executor cuts it).
    if (!node->getLinkTargets().empty()) {
        const std::vector<DataField*> targets = node->getLinkTargets();
        for (DataField* t : targets) {
            if (!t->isOfType(DataNode::getClassType())) continue;
            if (!chargeBroadcastWrite()) break;
            std::string copy(statement);
            const MutedReports repeated(thread);
            static_cast<DataNode*>(t)->executeCommand(copy.data(), instance);
        }
    }

    if (!equals) {
        reportSkipped(std::string(fontis::kNoEqualsReason), thread);
        return;
    }
    *equals = '\0';
    char* value = equals + 1;
    // The path ends where "=" was: trimmed and its range found from that end, with no
    // further pass over it.
    char* path = fontis_cmd::skipWhite(statement);
    char* end = equals;
    while (end > path && (end[-1] == ' ' || end[-1] == '\t')) *--end = '\0';
    char* range = nullptr;
    if (end > path && end[-1] == ']') {
        for (char* p = end; p != path;) {
            if (*--p == '[') {
                range = p + 1;
                break;
            }
        }
    }
    value = fontis_cmd::skipWhite(value);

    fontis::detail::PathStop stop;
    DataField* f = fontis::detail::resolvePath(node, path, instance, 0, stop);
    if (stop.made()) named.made(stop.texts->madeName, stop.texts->madeKind);
    if (stop.kind != fontis::detail::PathStop::Kind::Reached) {
        reportStop(stop, thread);
        return;
    }
    if (f) {
        f->parse(range, value);
        return;
    }
    if (!DataNode::isBroadcastPending()) {
        reportMissingField(node, path, instance, thread);
        return;
    }
    DataNode* below = DataNode::getBroadcastNode();
    const std::string suffix = DataNode::getBroadcastSuffix();
    DataNode::clearBroadcast();
    if (!below || !*value) return;

    std::vector<DataField*> children;
    below->getFieldsVector(&children);
    std::vector<std::string> names;
    for (DataField* c : children) {
        if (!suffix.empty() && !c->isOfType(DataNode::getClassType())) continue;
        // A name that reads as a typed segment, a path, an index or a step up
        // would write something else ("string:*x", " *x" or "x/.." would
        // broadcast again and again).
        if (!fontis::detail::statementNamesChild(below, c->getName())) continue;
        names.emplace_back(c->getName());
    }
    const std::string valueText(value);
    for (const std::string& name : names) {
        if (!chargeBroadcastWrite()) return;
        std::string stmt = suffix.empty() ? name + " = " + valueText : name + "/" + suffix + " = " + valueText;
        below->executeCommand(stmt.data(), instance);
    }
}

}  // namespace

// ---- value writing, per class ----

// A value: the first item without range; with a range, items in order per piece.
void DataField::parse(char* range, char* data) {
    if (!data) return;
    char* item = data;
    char* rest = nextItem(item, ',');
    if (!range) {
        setData(static_cast<const char*>(item));
        return;
    }
    bool haveItem = true;
    for (const fontis_text::RangePiece& p : fontis_text::parseRange(range)) {
        if (!haveItem) break;
        if (isSingle(p)) {
            // An index beyond the size writes nothing but uses up its item.
            if (p.from >= getSize()) reportOutOfRange(p.from, this, getSize());
            setData(static_cast<const char*>(item), asIndex(p.from));
            haveItem = rest != nullptr;
            if (haveItem) {
                item = rest;
                rest = nextItem(item, ',');
            }
            continue;
        }
        if (p.from >= getSize()) reportOutOfRange(p.from, this, getSize());
        // A reversed piece takes one item; the write then only tells the handlers.
        const long long want = std::max<long long>(p.to - p.from + 1, 1);
        std::vector<char*> values;
        while (haveItem && static_cast<long long>(values.size()) < want) {
            values.push_back(item);
            haveItem = rest != nullptr;
            if (haveItem) {
                item = rest;
                rest = nextItem(item, ',');
            }
        }
        setData(&values, asIndex(p.from), asIndex(p.to));
    }
}

void FeedStructure::parse(char* range, char* data) {
    if (!data) return;
    if (!range) {
        if (char* inner = blockFor(this, data)) runText(this, inner, 0);
        return;
    }
    std::vector<char*> items = splitItemsInPlace(data);
    size_t next = 0;
    for (const fontis_text::RangePiece& p : fontis_text::parseRange(range)) {
        const long long to = isSingle(p) ? p.from : p.to;
        for (long long i = p.from; i <= to; ++i) {
            if (next >= items.size()) return;
            // The matching brace, so that nested values stay whole.
            char* inner = blockFor(this, items[next++]);
            if (!inner) return;
            runText(this, inner, asIndex(i));
        }
    }
}

void FeedObject::parse(char*, char* data) {
    if (!data) return;
    if (char* inner = blockFor(this, data)) runText(this, inner, 0);
}

void FeedArray::parse(char* range, char* data) {
    if (!data) return;
    char* inner = blockFor(this, data);
    if (!inner) return;
    std::vector<char*> items = splitItemsInPlace(inner);
    const int n = getSize();
    if (!range) {
        for (size_t j = 0; j < items.size() && static_cast<int>(j) < n; ++j)
            if (FeedObject* e = getObject(static_cast<int>(j))) e->parse(nullptr, items[j]);
        return;
    }
    size_t next = 0;
    for (const fontis_text::RangePiece& p : fontis_text::parseRange(range)) {
        if (isSingle(p)) {
            if (next >= items.size()) return;
            // The item is used up even when the index lies beyond the array.
            char* item = items[next++];
            if (FeedObject* e = getObject(asIndex(p.from)))
                e->parse(nullptr, item);
            else
                reportOutOfRange(p.from, this, n);
            continue;
        }
        const long long from = std::max<long long>(p.from, 0);
        const long long to = std::min<long long>(p.to, n - 1);
        if (from > to) reportOutOfRange(from, this, n);
        for (long long i = from; i <= to; ++i) {
            if (next >= items.size()) return;
            if (FeedObject* e = getObject(static_cast<int>(i))) e->parse(nullptr, items[next++]);
        }
    }
}

void DataHashTable::parse(char* range, char* data) {
    if (!range || !data) return;
    if (char* close = std::strchr(range, ']')) *close = '\0';
    char* inner = blockFor(this, data);
    if (!inner) return;
    std::vector<char*> items = splitItemsInPlace(inner);
    std::vector<std::string> keys;
    for (char* k = range; k;) {
        char* rest = splitAt(k, ',');
        keys.emplace_back(k);
        k = rest;
    }
    for (size_t j = 0; j < keys.size() && j < items.size(); ++j) {
        FeedObject* o = getObject(keys[j].c_str());
        if (!o) {
            // A row is made for a block only: text on it would change nothing.
            if (*fontis_cmd::skipWhite(items[j]) != '{') {
                if (fontis_cmd::reportingSkipped())
                    fontis_cmd::reportSkipped(
                        fontis_cmd::quotedName((std::string(getName()) + "[" + keys[j] + "]").c_str()) +
                        " takes a block in braces, not text");
                continue;
            }
            std::string whyNone;
            o = newObjectOfStatement(keys[j], whyNone);
            if (!o) reportNoRow(this, keys[j], whyNone);
        }
        if (o) o->parse(nullptr, items[j]);
    }
}
