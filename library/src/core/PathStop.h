// What a path's resolution tells its caller besides the field: where the walk
// stopped short of what the path names, and the first field its typed segments
// made on the way. The callers that must tell these apart (the assignment
// executor, the binding of handlers) ask for it; getField does not.
#pragma once

#include <memory>
#include <string>

class DataField;
class DataNode;

namespace fontis::detail {

struct PathStop {
    enum class Kind : unsigned char {
        // The walk went to the path's end: the field, or null for a name not found.
        Reached,
        // The path goes on past the value `name` with `rest`: it names nothing (the
        // resolution still gives the value, as getField's callers read paths so).
        PastValue,
        // A "string:" segment `name` with `rest` after it: the value it would make holds
        // nothing of the rest, so nothing is made.
        NotMade,
        // A typed segment `type` (its typed part as written: "Team:", or the whole
        // "DataHashTable:name:Team") named the keyed table `name` (of `tableType`
        // objects, empty when untyped), which only its own type names: it stays as it is.
        TableKept,
    };
    struct Texts {
        std::string name, rest, type, tableType;
        // The first field a typed segment made, and what it is ("a value of 1 element",
        // "an object of type Team", ...); empty when none was made.
        std::string madeName, madeKind;
    };
    Kind kind = Kind::Reached;
    // Made only when there is something to tell: most walks have nothing.
    std::unique_ptr<Texts> texts;

    Texts& told() {
        if (!texts) texts = std::make_unique<Texts>();
        return *texts;
    }
    bool made() const { return texts && !texts->madeName.empty(); }
};

// Resolves `path` below `node` as node->getField(path, instance, resolveKey) does,
// and says in `stop` (fresh, as constructed) where the walk stopped. A node of a
// class whose getField is not the library's structure walk answers for itself;
// `stop` then says Reached.
DataField* resolvePath(DataNode* node, const char* path, int instance, int resolveKey, PathStop& stop);

}  // namespace fontis::detail
