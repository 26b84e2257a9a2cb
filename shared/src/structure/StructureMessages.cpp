/*
 * Handles the receiving side of set-value texts and some structure reports. applySetValue splits
 * name||||value and stores the value in a field it finds or creates, activeFieldList joins the
 * names of children that have handlers, and reportUndefinedType sends an error to the host GUI and
 * to standard output.
 */
#include "fontis_shared/StructureMessages.h"

#include <cstdio>
#include <cstring>

#include "fontis/DataField.h"
#include "fontis/FeedObject.h"
#include "fontis/FeedStructure.h"
#include "fontis/FieldLookup.h"
#include "fontisbase/ShownText.h"
#include "kestra/wrappers/gui.h"

namespace fontis {

bool applySetValue(DataNode* node, const char* text) {
    if (node == nullptr || text == nullptr) return false;
    const char* bars = std::strstr(text, "||||");
    // A text that starts with the bars has an empty name and is refused; the value may be empty,
    // as in "speed||||".
    if (bars == nullptr || bars == text) return false;
    const std::string name(text, static_cast<std::size_t>(bars - text));
    DataField* field = findOrCreateValue(node, name.c_str());
    if (field == nullptr) return false;
    field->setData(bars + 4);
    return true;
}

std::string activeFieldList(FeedStructure* node, std::size_t room) {
    std::string list;
    if (node == nullptr) return list;
    for (const auto& [name, child] : node->getChildren()) {
        if (child == nullptr || child->getNumHandlers() == 0 || name.empty() || name[0] == '#') continue;
        // Each name needs room for itself, its semicolon and one spare byte. Listing stops at the
        // first name that does not fit, and names starting with # are skipped.
        if (list.size() + name.size() + 1 + 1 > room) break;
        list += name;
        list += ';';
    }
    return list;
}

void reportUndefinedType(const char* prefix, const std::string& name) {
    const std::string message = std::string(prefix) + "Type named \"" + fontis::consoleText(name, '"') +
                                "\" is not defined in the FT configuration files (" +
                                FeedObject::describeDefinitionFiles() + ")\n";
    GUI::send_error_msg(message.c_str());
    std::printf("%s", message.c_str());
    std::fflush(stdout);
}

}  // namespace fontis
