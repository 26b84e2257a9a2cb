/*
 * Fills in a caller's PathStop as the walk goes. noteStop records the kind of stop with the name
 * reached and the path left after it. noteMade records the first field a typed segment made, with
 * a phrase telling what it is. Both do nothing when the caller passed no stop.
 */
#include "core/PathStopNotes.h"

#include <string>
#include <utility>

#include "core/ClassKinds.h"
#include "fontis/DataValue.h"
#include "fontis/FeedArray.h"
#include "fontis/FeedObject.h"

namespace fontis::detail {

void noteStop(PathStop* stop, PathStop::Kind kind, std::string_view name, const char* rest) {
    if (!stop) return;
    stop->kind = kind;
    stop->told().name = name;
    stop->told().rest = rest ? rest : "";
}

// A statement that then writes nothing says what it made.
void noteMade(PathStop* stop, DataField* f) {
    // Once a made field's name is kept, later calls return here, so the first one made is kept.
    if (!stop || stop->made()) return;
    std::string kind;
    const auto typed = [](const char* type, const std::string& before, const std::string& after) {
        return type ? before + type + after : std::string();
    };
    if (f->isOfType(DataValue::getClassType())) {
        const int n = f->getSize();
        kind = "a value of " + std::to_string(n) + (n == 1 ? " element" : " elements");
    } else if (kKeyedTable.of(f)) {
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

}  // namespace fontis::detail
