// The object an assignment gives a key that a keyed table lacks ("tbl[k]={...}").
#include <string>
#include <utility>

#include "budget/CommandBudget.h"
#include "fontis/DataHashTable.h"
#include "fontis/DataPrintf.h"
#include "fontis/Limits.h"
#include "text/QuotedName.h"
#include "text/WhiteSpace.h"

FeedObject* DataHashTable::newObjectOfStatement(const std::string& key, std::string& whyNone) {
    using fontis_text::quotedName;
    const auto none = [&whyNone](std::string why) {
        whyNone = std::move(why);
        return nullptr;
    };
    // Paths name a key without the white space at its ends: an object filed under such
    // a key would be one no statement reaches.
    if (key.empty()) return none("an empty key names no object");
    if (fontis_text::trimAll(key) != key) return none("a path names no key with white space at its ends");
    const long long cells = elementCost();
    const long long keyBytes = DataHashTable::keyBytes(key.size());
    std::string refusal = getSize() >= fontis::kMaxArrayCount
                              ? quotedName(getName()) + " holds " + std::to_string(fontis::kMaxArrayCount) +
                                    " objects, the most a table holds"
                              : fontis_cmd::budgetRefusal(cells);
    if (refusal.empty()) {
        // Charged to the text being run. Pools too full for the row say so themselves,
        // once while they stay so: a sender filling many tables is told once.
        const std::string what = "object " + quotedName(key.c_str()) + " of " + quotedName(getName());
        if (!fontis_cmd::chargeCreation(cells, what.c_str(), keyBytes))
            return none(fontis_cmd::creationRefusal(cells, keyBytes));
        if (FeedObject* o = newObject(key.c_str())) return o;
        refusal = "it could not be made";
    }
    // A table that stays full would say so for every key of every answer.
    if (m_refusalSaidAt != getSize()) {
        m_refusalSaidAt = getSize();
        DataPrintf(
            "Pool command: the table %s makes no object for the key %s: %s (said once while the table stays "
            "so).\n",
            quotedName(getName()).c_str(), quotedName(key.c_str()).c_str(), refusal.c_str());
    }
    return none(refusal);
}
