#include "plugin/ShortMember.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

#include "fontis/DataField.h"
#include "fontis/DataHashTable.h"
#include "fontis/DataNode.h"
#include "fontis/FeedArray.h"
#include "fontis/FeedObject.h"
#include "fontis/FeedStructure.h"
#include "fontis/Limits.h"
#include "fontis/TextHelpers.h"

namespace feedreader {

namespace {

// One piece of a range text, "4" or "0-4".
struct Piece {
    long long from = -1, to = -1;
};

// Reads a number of the range (blanks around it allowed); -1 when there is none.
long long rangeNumber(const char*& p, const char* end) {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    long long n = -1;
    const std::from_chars_result r = std::from_chars(p, end, n);
    if (r.ec != std::errc() || n < 0) return -1;
    p = r.ptr;
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    return n;
}

// The pieces of "0-4,7"; none at all when a piece reads otherwise (keys of a
// table, or text the pool reads its own way).
std::vector<Piece> rangePieces(const char* range) {
    std::vector<Piece> pieces;
    for (const char* p = range; *p;) {
        const char* end = std::strchr(p, ',');
        if (!end) end = p + std::strlen(p);
        Piece piece;
        const char* q = p;
        piece.from = piece.to = rangeNumber(q, end);
        if (piece.from >= 0 && q < end && *q == '-') {
            ++q;
            piece.to = rangeNumber(q, end);
        }
        if (piece.from < 0 || piece.to < 0 || q != end) return {};
        pieces.push_back(piece);
        p = *end ? end + 1 : end;
    }
    return pieces;
}

// The inside of the block in braces that `value` is (blanks allowed before
// its "{"), cut at its last "}"; null when the value is no block.
char* blockInside(char* value) {
    char* open = skipBlanks(value);
    if (*open != '{') return nullptr;
    if (char* close = std::strrchr(open, '}')) *close = '\0';
    return open + 1;
}

// The items of a list, cut at "," outside braces and quoted stretches.
std::vector<char*> listItems(char* text) {
    std::vector<char*> items;
    for (char* s = text; s;) {
        char* rest = splitOutside(s, ',');
        items.push_back(s);
        s = rest;
    }
    return items;
}

std::string objectTypeOf(const DataField& node) {
    if (!node.isOfType(FeedObject::getClassType())) return {};
    const char* type = static_cast<const FeedObject&>(node).getObjectTypeName();
    return type ? type : "";
}

class MemberWalk {
public:
    std::optional<ShortMember> found;

    void statements(DataNode& node, char* text, int depth) {
        if (depth > fontis::kMaxNestingDepth) return;
        for (char* s = text; s;) {
            char* rest = splitOutside(s, ';');
            statement(node, s, depth);
            s = rest;
        }
    }

private:
    void statement(DataNode& node, char* text, int depth) {
        char* equals = std::strchr(text, '=');
        if (!equals) return;
        *equals = '\0';
        char* path = trimInPlace(text);
        char* value = equals + 1;
        char* range = nullptr;
        const std::size_t n = std::strlen(path);
        if (n > 0 && path[n - 1] == ']') {
            if (char* open = std::strrchr(path, '[')) {
                path[n - 1] = '\0';
                *open = '\0';
                range = open + 1;
            }
        }
        // A typed path makes fields, and a "*" writes every field of a level (its
        // look-up leaves that pending for the next statement); the reader's
        // answers write neither.
        if (!*path || std::strpbrk(path, ":*")) return;
        DataField* field = node.getField(path, 0, 0);
        if (!field) return;
        if (field->isOfType(DataHashTable::getClassType())) {
            if (range) rows(*static_cast<DataHashTable*>(field), range, value, depth);
        } else if (field->isOfType(FeedArray::getClassType())) {
            auto& array = *static_cast<FeedArray*>(field);
            const char* type = array.getObjectTypeName();
            if (depth > 0 && range && type) measure(node, *field, range, type);
            elements(array, range, value, depth);
        } else if (field->isOfType(FeedStructure::getClassType())) {
            if (char* inner = range ? nullptr : blockInside(value))
                statements(*static_cast<DataNode*>(field), inner, depth + 1);
        } else if (!field->isOfType(DataNode::getClassType())) {
            if (depth > 0 && range) measure(node, *field, range, "string");
        }
    }

    // The blocks of a list written into the elements the range names, as the
    // array takes them; elements past the array take none.
    void elements(FeedArray& array, const char* range, char* value, int depth) {
        char* inner = blockInside(value);
        if (!inner) return;
        const std::vector<char*> items = listItems(inner);
        std::vector<Piece> pieces = range ? rangePieces(range) : std::vector<Piece>{{0, array.getSize() - 1}};
        std::size_t next = 0;
        for (const Piece& p : pieces) {
            // One index takes an item even past the array.
            if (p.from == p.to && p.from >= array.getSize()) {
                ++next;
                continue;
            }
            const long long to = std::min<long long>(p.to, array.getSize() - 1);
            for (long long i = p.from; i <= to && next < items.size(); ++i)
                into(array.getObject(static_cast<int>(i)), items[next++], depth);
        }
    }

    // The blocks of a list written into the rows of the keys the range names.
    void rows(DataHashTable& table, char* keys, char* value, int depth) {
        char* inner = blockInside(value);
        if (!inner) return;
        const std::vector<char*> items = listItems(inner);
        std::size_t next = 0;
        for (char* k = keys; k && next < items.size();) {
            char* rest = splitAt(k, ',');
            into(table.getObject(k), items[next++], depth);
            k = rest;
        }
    }

    void into(FeedObject* object, char* item, int depth) {
        if (!object) return;
        if (char* inner = blockInside(item)) statements(*object, inner, depth + 1);
    }

    // A range that starts inside the member and ends past it.
    void measure(const DataNode& owner, DataField& member, const char* range, const std::string& itemType) {
        const int size = member.getSize();
        long long reach = -1;
        for (const Piece& p : rangePieces(range))
            if (p.from < size && p.to >= size) reach = std::max(reach, p.to);
        if (reach < 0) return;
        ShortMember m{member.getName(), objectTypeOf(owner), owner.getName(), itemType, size, reach + 1};
        if (!found) {
            found = m;
            return;
        }
        // The elements of a typed array or table are one member over and over.
        const bool same = found->name == m.name && found->owner == m.owner && found->holds == m.holds &&
                          (!m.owner.empty() || found->holder == m.holder);
        if (same) found->items = std::max(found->items, m.items);
    }
};

std::string itemCount(long long n) { return std::to_string(n) + (n == 1 ? " item" : " items"); }

}  // namespace

std::optional<ShortMember> findShortMember(DataNode& pool, std::string_view answer) {
    std::string text(answer);
    MemberWalk walk;
    walk.statements(pool, text.data(), 0);
    return walk.found;
}

std::string shortMemberText(const ShortMember& m) {
    const std::string quoted = "\"" + m.name + "\"";
    const std::string sized = m.name + "[" + std::to_string(m.items) + "]";
    const long long past = m.items - m.holds;
    std::string text = m.owner.empty() ? "the field " + quoted + " of \"" + m.holder + "\""
                                       : "the member " + quoted + " of type " + m.owner;
    text += " holds " + itemCount(m.holds) + ", the answer gave it " + std::to_string(m.items) + ": the " +
            std::to_string(past) + " past it " + (past == 1 ? "is" : "are") + " not written (";
    if (m.owner.empty()) return text + "give it room for every item, \"" + sized + "\").";
    return text + "declare it with room for every item, \"" + m.itemType + " " + sized + ";\").";
}

std::string ShortMemberNotice::check(DataNode& pool, std::string_view answer) {
    const std::optional<ShortMember> member = findShortMember(pool, answer);
    if (!member) {
        m_said.clear();
        return {};
    }
    std::string text = shortMemberText(*member);
    return m_said.sayNow(text) ? text : std::string();
}

}  // namespace feedreader
