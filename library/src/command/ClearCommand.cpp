// Clear texts: "name; name[range]; ..." empties values; "" or "Fontis" the whole pool.
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "command/CommandText.h"
#include "fontis/DataNode.h"
#include "fontis/Fontis.h"

void DataNode::executeClearCommand(const char* text)
{
    if (!text) return;
    std::string buffer = *text ? std::string(text) : std::string("Fontis");
    for (char* s = buffer.data(); s;) {
        char* rest = splitAt(s, ';');
        executeClearField(skipBlanks(s));
        s = rest;
    }
}

void DataNode::executeClearField(char* name)
{
    if (!name) return;
    name = trimInPlace(name);
    if (!*name) return;
    char* range = fontis_cmd::rangeOfPath(name, false);
    DataField* f = nullptr;
    if (strcasecmp(name, "Fontis") == 0)
        f = Fontis::findRoot(this);
    else
        f = getField(name, 0, 0);
    if (!f) return;
    if (!range) {
        f->clearData();
        return;
    }
    if (!f->isOfType(DataNode::getClassType())) return;
    std::vector<DataField*> targets;
    static_cast<DataNode*>(f)->getFieldsByRange(range, &targets);
    for (DataField* t : targets)
        if (t) t->clearData();
}
