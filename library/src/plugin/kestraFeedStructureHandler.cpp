/*
 * A data handler whose field is a structure node that the handlers on its container's children
 * bind inside. Register and Unregister first unbind all those children, then change the
 * structure's own binding, then bind the children again by their field names, so they follow the
 * node. RegisterChild places one child inside the node at its instance shifted by this handler's
 * offset.
 */
#include "fontis/kestraFeedStructureHandler.h"

#include <cstring>

#include "fontis/DataNode.h"
#include "kestra/host_api.h"

kestraFeedStructureHandler::kestraFeedStructureHandler() = default;

// Acts only while the local container still exists in the host.
kestraFeedStructureHandler::~kestraFeedStructureHandler() {
    kestra_id local = getLocalContainer();
    if (local != KESTRA_NO_ID && _api__object_valid(local)) {
        unregisterHandler();
        setParent(nullptr, getInstance());
        // Its children must be bound again without it.
        setInitFT(1);
    }
}

void kestraFeedStructureHandler::Unregister() {
    UnregisterAllChildren();
    unregisterHandler();
    setParent(nullptr, getInstance());
    registerChildrenHandlers();
}

void kestraFeedStructureHandler::Register(char* name, int) {
    UnregisterAllChildren();
    kestraDataHandler::Register(static_cast<const char*>(name), 1);
    registerChildrenHandlers();
}

void kestraFeedStructureHandler::RegisterChild(kestraDataHandler* child, const char* name, int instance) {
    DataField* f = getField();
    // Nothing is bound when this handler has no field or its field is not a DataNode.
    if (!child || !f || !f->isOfType(DataNode::getClassType())) return;
    child->registerHandler(name, static_cast<DataNode*>(f), instance + getOffset());
}

void kestraFeedStructureHandler::collectChildren(std::vector<kestraDataHandler*>& list) {
    list.clear();
    getChildrenHandlers(getLocalContainer(), list, true);
    kestraFeedStructureHandler* parent = nullptr;
    int index = 0;
    getParentHandler(&parent, &index);
    // getChildrenHandlers includes this container's own handlers, which can hold the parent
    // itself, so the parent is removed.
    if (parent) std::erase(list, static_cast<kestraDataHandler*>(parent));
}

void kestraFeedStructureHandler::UnregisterAllChildren() {
    // A nested call on the same handler while one runs does nothing; Done clears the flag on every
    // exit, thrown or not.
    if (m_unregisteringChildren) return;
    m_unregisteringChildren = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_unregisteringChildren};
    std::vector<kestraDataHandler*> list;
    collectChildren(list);
    for (kestraDataHandler* h : list) h->Unregister();
}

void kestraFeedStructureHandler::syncChildren(kestraDataHandler*, std::vector<int>&) {}

void kestraFeedStructureHandler::registerChildrenHandlers() {
    DataField* f = getField();
    if (!f || !f->isOfType(DataNode::getClassType())) return;
    std::vector<kestraDataHandler*> list;
    collectChildren(list);
    // Indexed rather than range-for, because the list may be refilled inside the loop; the loop
    // then goes on from the same index in the new list.
    for (std::size_t i = 0; i < list.size(); ++i) {
        kestraDataHandler* h = list[i];
        h->Register(h->getFieldName(), 1);
        const char* plugin = h->getPluginName();
        // These create containers when they register: collect again.
        if (plugin && (std::strcmp(plugin, "Feed3DObject") == 0 || std::strcmp(plugin, "FeedGeom") == 0)) {
            collectChildren(list);
        }
    }
}
