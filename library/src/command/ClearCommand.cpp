// Clear texts: "name; name[range]; ..." empties values; "" or "Fontis" the whole pool.
#include <cstring>
#include <string>
#include <vector>

#include "budget/CommandBudget.h"
#include "command/CommandText.h"
#include "fontis/DataNode.h"

// Clears the fields named in a text split at ";". Each name is resolved from this node and
// emptied, and an empty text is read as "Fontis", the whole pool. Each name also opens its own
// budget scope, nested in the text's scope.
void DataNode::executeClearCommand(const char* text) {
    fontis_cmd::CommandTextScope budget;
    if (!text) return;
    std::string buffer = *text ? std::string(text) : std::string("Fontis");
    for (char* s = buffer.data(); s;) {
        char* rest = splitAt(s, ';');
        executeClearField(skipBlanks(s));
        s = rest;
    }
}

void DataNode::executeClearField(char* name) {
    fontis_cmd::CommandTextScope budget;
    char* range = nullptr;
    DataField* f = fontis_cmd::resolveNamedField(this, name, &range);
    if (!f) return;
    if (!range) {
        f->clearData();
        return;
    }
    // A range clears only a node's children chosen by it; a range on a value clears nothing.
    if (!f->isOfType(DataNode::getClassType())) return;
    std::vector<DataField*> targets;
    static_cast<DataNode*>(f)->getFieldsByRange(range, &targets);
    for (DataField* t : targets)
        if (t) t->clearData();
}
