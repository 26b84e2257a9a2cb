#include <string>
#include <vector>

#include "ClassKinds.h"
#include "fontis/DataField.h"
#include "fontis/DataNode.h"
#include "fontis/TypedSegments.h"

using fontis::detail::isKind;

const char* DataField::getFullPath() {
    thread_local std::string path;
    path.clear();

    std::vector<DataField*> chain;  // this field first, the topmost ancestor last
    for (DataField* f = this; f && chain.size() < 100000; f = f->getParent()) chain.push_back(f);

    auto append = [](const char* segment) {
        if (!path.empty()) path += '/';
        path += segment;
    };
    // The topmost ancestor is left out; so is every pool root on the way.
    int k = static_cast<int>(chain.size()) - 2;
    while (k >= 0) {
        DataField* item = chain[static_cast<std::size_t>(k)];
        if (isKind(item, "Fontis")) {
            --k;
            continue;
        }
        if (k > 0 && isKind(item, "FeedArray") && chain[static_cast<std::size_t>(k - 1)]->getParent() == item) {
            DataField* element = chain[static_cast<std::size_t>(k - 1)];
            append(item->getName());
            path += '[';
            // A keyed table's object is written with its key: paths read a table's
            // bracket text as a key, so the path leads back to the object.
            const char* key = nullptr;
            const TypedSegmentHooks& hooks = getTypedSegmentHooks();
            if (isKind(item, "DataHashTable") && hooks.tableKeyOf) key = hooks.tableKeyOf(item, element);
            path += key ? std::string(key) : std::to_string(element->getParentInstance());
            path += ']';
            k -= 2;
            continue;
        }
        append(item->getName());
        --k;
    }
    return path.c_str();
}
