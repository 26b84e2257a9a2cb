// Link texts: "follower = source; ~follower; ..." (each text replaces every link of the pool).
#include <string>

#include "budget/CommandBudget.h"
#include "command/CommandText.h"
#include "fontis/FeedStructure.h"
#include "fontis/Fontis.h"

void FeedStructure::parseLinkCommand(const char* text) {
    fontis_cmd::CommandTextScope budget;
    if (Fontis* root = Fontis::findRoot(this)) root->ClearLinks();
    if (!text) return;
    std::string buffer(text);
    fontis_cmd::forEachStatement(buffer.data(), [&](char* stmt, char*) { executeLinkCommand(stmt); });
}

void FeedStructure::executeLinkCommand(char* statement) {
    fontis_cmd::CommandTextScope budget;
    if (!statement) return;
    statement = skipBlanks(statement);
    if (*statement == '~') {
        // Trimmed, so that "~b " still names b.
        removeLink(fontis_cmd::trimPathInPlace(statement + 1));
        return;
    }
    std::string whole(statement);
    char* sourceText = splitAt(statement, '=');
    if (!sourceText) return;
    const char* follower = fontis_cmd::trimPathInPlace(statement);
    const char* source = fontis_cmd::trimPathInPlace(sourceText);
    if (addLink(source, follower)) executeCopyCommand(whole.data());
}

bool FeedStructure::addLink(const char* src, const char* dst) {
    if (!src || !dst) return false;
    DataField* s = getField(src, 0, 1);
    if (!s) return false;
    // Resolving the follower can retype an object and so delete the source.
    BusyScope hold(s);
    DataField* d = getField(dst, 0, 1);
    if (!d || hold.deleted()) return false;
    s->addTargetLink(d);
    return true;
}

bool FeedStructure::removeLink(const char* path) {
    DataField* f = path ? getField(path, 0, 1) : nullptr;
    if (!f) return false;
    f->removeSourceLink();
    return true;
}
