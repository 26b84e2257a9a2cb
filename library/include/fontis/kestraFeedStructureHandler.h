#pragma once
// The handler base of the structure, array, object and table plug-ins: it
// registers the handlers of its container's subtree below its own node.

#include <vector>

#include "fontis/kestraDataHandler.h"

class kestraFeedStructureHandler : public kestraDataHandler {
public:
    kestraFeedStructureHandler();
    // Leaves its field and marks the scene as waiting for its initial
    // traversal again, so its children are bound without it.
    ~kestraFeedStructureHandler() override;

    // 24: unregisters all children, then itself.
    void Unregister() override;
    // 27: children off, Register(name, 1), children on again. Note: the frame
    // calls Register through kestraDataHandler, which does not reach this slot;
    // the object and array plug-ins make up for it with 'REFT' and initContainer.
    virtual void Register(char* name, int unused);
    using kestraDataHandler::Register;
    // 28: registers child below this handler's node (nothing when the field is
    // not a node), at instance plus this handler's offset.
    virtual void RegisterChild(kestraDataHandler* child, const char* name, int instance);
    // 29
    virtual void UnregisterAllChildren();
    // 30: nothing here.
    virtual void syncChildren(kestraDataHandler* source, std::vector<int>& indices);

    // Registers every handler of the container's subtree again (Register(its
    // field name, 1)); nothing when this handler's field is not a node.
    void registerChildrenHandlers();

private:
    // The handlers of the container's subtree, without the structure this
    // handler itself registers below (a FeedArray beside a FeedObject on one
    // container is the object's parent, not its child).
    void collectChildren(std::vector<kestraDataHandler*>& list);

    // Set while the children are being unregistered: a child that reaches this
    // handler again must not start over.
    bool m_unregisteringChildren = false;
};
