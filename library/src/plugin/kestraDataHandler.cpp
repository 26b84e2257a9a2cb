/*
 * Binds a plug-in on a host container to a field of the data pool and hands the field's changes
 * back to the host. Register resolves the name, either through a root form or through macros. It
 * then binds through the nearest structure handler found by climbing the containers, which becomes
 * the parent, or from the pool root when there is none. onDataChange spreads an array over the
 * child containers, one element per child counted from the offset. readyBlock and functionHandler
 * reach other plug-ins' handlers through the host's dispatcher, and sync walks the parent chain to
 * tell the matching handlers in the other array elements.
 */
#include "fontis/kestraDataHandler.h"

#include <cstring>
#include <iostream>

#include "core/PathStop.h"
#include "core/Report.h"
#include "fontis/DataNode.h"
#include "fontis/Fontis.h"
#include "fontis/HandlerPlace.h"
#include "fontis/IDataHandlerImpl.h"
#include "fontis/InstanceBlock.h"
#include "fontis/kestraFeedStructureHandler.h"
#include "fontisbase/ShownText.h"
#include "kestra/host_api.h"
#include "plugin/FieldNameMacros.h"

namespace {

// The request code sent to a function's dispatcher to ask for its instance block.
constexpr std::uint64_t kCodeUDAT = KESTRA_CODE('U', 'D', 'A', 'T');
// The longest path kept after a leading '*'; anything longer is cut before it is resolved.
constexpr std::size_t kMaxStarPath = 299;

// An id counts only when it is not the no-id value and the host still holds the object.
bool valid(kestra_id id) { return id != KESTRA_NO_ID && _api__object_valid(id); }

}  // namespace

kestraDataHandler::kestraDataHandler() = default;

kestraDataHandler::~kestraDataHandler() {
    unregisterHandler();
    m_parent = nullptr;
    m_fieldName.clear();
}

const char* kestraDataHandler::getPluginName() { return ""; }

void kestraDataHandler::dump() {
    std::cout << "Handler Name=" << getPluginName() << " Field=" << m_fieldName << " Container=" << getContainerName()
              << std::endl;
}

// The pool is chosen by the scene id the handler holds.
Fontis* kestraDataHandler::getFontis() { return getFontis2(static_cast<int>(getLocalScene())); }

// The start shared by Register and RegisterField: remembers the name and
// handles the two forms taken from the pool root as they stand, "*path" (an
// existing field, resolved with keys) and "/path". True when one of them did.
bool kestraDataHandler::registerFromRoot(const char* name) {
    m_fieldName = name;
    Fontis* pool = getFontis();
    if (!pool) setName(getContainerName());
    // A bare "*" or "/" falls through to the macro route. For example, "*scores/home" resolves
    // "scores/home" from the root and binds only when the walk ends on that field. Either way the
    // name counts as handled, so no parent or macro binding is tried afterwards.
    if (name[0] == '*' && name[1] != '\0') {
        if (pool) {
            std::string path(name + 1);
            if (path.size() > kMaxStarPath) path.resize(kMaxStarPath);
            fontis::detail::PathStop stop;
            DataField* f = fontis::detail::resolvePath(pool, path.c_str(), 0, 1, stop);
            // A path that goes on past a value names nothing.
            if (f && stop.kind == fontis::detail::PathStop::Kind::Reached) registerHandler(f);
        }
        return true;
    }
    if (name[0] == '/' && name[1] != '\0') {
        registerHandler(name + 1, nullptr, 0);
        return true;
    }
    return false;
}

// A non-zero refresh asks for a refresh after binding on every path, the root forms included.
void kestraDataHandler::Register(const char* givenName, int refresh) {
    // A copy: callers may pass this handler's own field name.
    const std::string nameCopy = givenName ? givenName : "";
    const char* name = nameCopy.c_str();
    if (registerFromRoot(name)) {
        if (refresh) this->refresh();
        return;
    }
    const std::string expanded =
        fontis::detail::expandFieldName(*this, name, fontis::detail::MacroRoute::Register, nullptr);
    kestraFeedStructureHandler* parent = nullptr;
    int instance = 0;
    // Both the parent and the instance index come from the container tree. setParent records them
    // even when no parent was found.
    getParentHandler(&parent, &instance);
    setParent(parent, instance);
    // With a parent, the name is bound inside the parent's node at this child's instance (see
    // RegisterChild); otherwise it is bound from the pool root.
    if (parent)
        parent->RegisterChild(this, expanded.c_str(), instance);
    else
        registerHandler(expanded.c_str(), nullptr, 0);
    if (refresh) this->refresh();
}

// Unlike Register, this ignores an empty name, never looks for a parent and never refreshes.
void kestraDataHandler::RegisterField(const char* givenName, int) {
    if (!givenName || !*givenName) return;
    const std::string nameCopy = givenName;
    const char* name = nameCopy.c_str();
    if (registerFromRoot(name)) return;
    const std::string expanded =
        fontis::detail::expandFieldName(*this, name, fontis::detail::MacroRoute::Register, nullptr);
    registerHandler(expanded.c_str(), nullptr, 0);
}

void kestraDataHandler::Unregister() {
    unregisterHandler();
    m_parent = nullptr;
}

void kestraDataHandler::onSyncParams(kestraDataHandler*) {}

// Only elements in from..to that have a child container are delivered. Each goes through the
// single-value onDataChange, with the current container and item set to that child. For example,
// with offset 2 and from 3, k starts at 3, one child is skipped, and child 1 gets element 3.
void kestraDataHandler::onDataChange(const char* name, DataValueList& values, int from, int to) {
    kestra_id local = getLocalContainer();
    if (!valid(local)) return;
    kestra_id c = local;
    // A container without children has nobody to serve: the values would
    // vanish without a word, so the console is told once.
    if (!_api__container_level_down_2(&c) || !valid(c)) {
        // The flag keeps later calls on this handler quiet after the first report.
        if (!m_toldNoChildren) {
            m_toldNoChildren = true;
            fontis::detail::report(
                "%s: field \"%s\" holds %zu elements, which show one in each child container, and the container "
                "has none: give it a child per element, or bind to a field of one element",
                fontis::handlerPlace(*this).c_str(), fontis::shownText(name ? name : "", 120).c_str(), values.size());
        }
        return;
    }
    const int offset = getOffset();
    // Child j stands for element offset + j; start at the first element that
    // is both changed and served by a child.
    int k = from > offset ? from : offset;
    // Steps past the children of unchanged elements. Running out of children means no child serves
    // a changed element, so nothing is delivered.
    for (int skip = k - offset; skip > 0; --skip) {
        if (!_api__container_next(&c) || !valid(c)) return;
    }
    // Afterwards the handler acts on its own container again, also when a
    // child's delivery throws.
    struct BackToLocal {
        kestraDataHandler* h;
        ~BackToLocal() {
            h->resetCurrentContainer();
            h->resetCurrentItem();
        }
    } backToLocal{this};
    const int count = static_cast<int>(values.size());
    // Stops at whichever comes first: to, the last value, or the last child.
    while (k <= to && k < count) {
        setCurrentContainer(c);
        setCurrentItem(k);
        onDataChange(name, values[static_cast<std::size_t>(k)].c_str());
        if (!_api__container_next(&c) || !valid(c)) break;
        ++k;
    }
}

// The dispatcher's reply is the block's address, and zero means no block. The block is used only
// when its Magic marks the instance ready.
InstanceBlock* kestraDataHandler::readyBlock(kestra_id function) {
    if (!valid(function)) return nullptr;
    std::uint64_t reply = 0;
    _api__function_dispatcher(function, kCodeUDAT, 0, &reply);
    if (reply == 0) return nullptr;
    auto* block = reinterpret_cast<InstanceBlock*>(static_cast<std::uintptr_t>(reply));
    return block->Magic == kInstanceReady ? block : nullptr;
}

// Null when the named plug-in is not on c or its instance is not ready.
kestraDataHandler* kestraDataHandler::functionHandler(kestra_id c, const char* plugin) {
    kestra_id id = KESTRA_NO_ID;
    if (!_api__container_get_function(c, &id, plugin)) return nullptr;
    InstanceBlock* block = readyBlock(id);
    return block ? block->handler : nullptr;
}

namespace {

// The structure handler of the plug-in of that name on c: present tells
// whether c carries the plug-in at all.
kestraFeedStructureHandler* structureOn(kestra_id c, const char* plugin, bool& present) {
    kestra_id id = KESTRA_NO_ID;
    present = _api__container_get_function(c, &id, plugin) != 0 && valid(id);
    if (!present) return nullptr;
    InstanceBlock* block = kestraDataHandler::readyBlock(id);
    if (!block || !block->handler) return nullptr;
    // A ready handler that is not a structure handler gives null while present stays true, which
    // makes getParentHandler pass that level.
    return dynamic_cast<kestraFeedStructureHandler*>(block->handler);
}

// "FeedStructure", else "FeedArray": the handler when ready; present tells
// whether either plug-in is there.
kestraFeedStructureHandler* structureOrArrayOn(kestra_id c, bool& present) {
    // FeedArray is asked for only when c carries no FeedStructure.
    kestraFeedStructureHandler* h = structureOn(c, "FeedStructure", present);
    if (present) return h;
    return structureOn(c, "FeedArray", present);
}

}  // namespace

// On its own container, a FeedStructure or FeedArray handler counts unless it is this handler; a
// FeedObject is tried only when neither plug-in is there. Climbing, the first level with a ready
// structure or array handler wins, and index is the position of the child it was reached from. A
// level whose one is not ready is passed, and otherwise a FeedObject handler wins with index 0.
// Returns true on every path.
bool kestraDataHandler::getParentHandler(kestraFeedStructureHandler** parent, int* index) {
    *parent = nullptr;
    *index = 0;
    kestra_id c = getLocalContainer();
    if (!valid(c)) return true;

    bool present = false;
    kestraFeedStructureHandler* h = structureOrArrayOn(c, present);
    if (present) {
        if (h && h != this) {
            *parent = h;
            return true;
        }
    } else {
        bool objectPresent = false;
        kestraFeedStructureHandler* o = structureOn(c, "FeedObject", objectPresent);
        if (o && o != this) {
            *parent = o;
            return true;
        }
    }
    for (;;) {
        kestra_id previous = c;
        // Reaching the top, or an invalid container, ends the search with no parent.
        if (!_api__container_level_up_2(&c) || !valid(c)) return true;
        h = structureOrArrayOn(c, present);
        if (present) {
            if (h) {
                *parent = h;
                *index = searchChild(c, previous);
                return true;
            }
            continue;
        }
        bool objectPresent = false;
        kestraFeedStructureHandler* o = structureOn(c, "FeedObject", objectPresent);
        if (o) {
            *parent = o;
            return true;
        }
    }
}

// Counts the children of parent up to child. The result is 0 both for the first child and when
// child is not found.
int kestraDataHandler::searchChild(kestra_id parent, kestra_id child) {
    kestra_id c = parent;
    if (!valid(parent) || !_api__container_level_down_2(&c)) return 0;
    for (int i = 0; valid(c); ++i) {
        if (c == child) return i;
        if (!_api__container_next(&c)) break;
    }
    return 0;
}

// Climbs from the current container, not the local one. Each name is followed by '/', so b under a
// under root gives "root/a/b/".
std::string kestraDataHandler::getContainerFullPath() {
    kestra_id c = getCurrentContainer();
    std::string path;
    while (valid(c)) {
        const char* name = _api__container_get_name(c);
        path = std::string(name ? name : "") + "/" + path;
        if (!_api__container_level_up_2(&c)) break;
    }
    return path;
}

// Reads at most 20 ids and stops at the first invalid one. It leaves out plug-ins that are not
// ready, this handler, and handlers whose local container is gone.
void kestraDataHandler::getContainerHandlers(kestra_id c, std::vector<kestraDataHandler*>& list) {
    if (!valid(c)) return;
    kestra_id ids[21];
    for (kestra_id& id : ids) id = KESTRA_NO_ID;
    if (!_api__container_get_function_plugins(c, ids, 21)) return;
    for (int i = 0; i < 20; ++i) {
        if (!valid(ids[i])) break;
        InstanceBlock* block = readyBlock(ids[i]);
        if (!block || !block->handler || block->handler == this) continue;
        if (!valid(block->handler->getLocalContainer())) continue;
        list.push_back(block->handler);
    }
}

// Depth first: each container's handlers come before those of its children, in child order. c's
// own handlers are included only when includeContainer is set.
void kestraDataHandler::getChildrenHandlers(kestra_id c, std::vector<kestraDataHandler*>& list, bool includeContainer) {
    if (!valid(c)) return;
    if (includeContainer) getContainerHandlers(c, list);
    kestra_id child = c;
    if (!_api__container_level_down_2(&child)) return;
    while (valid(child)) {
        getChildrenHandlers(child, list, true);
        if (!_api__container_next(&child)) break;
    }
}

// rel is this field's path relative to each parent's field. At each FeedArray parent, the field at
// rel is looked up in every other element, and the kestraDataHandler behind its bridge for this
// plug-in gets onSyncParams. For example, field "x" at instance 2 of array "list" tells list[0]/x,
// list[1]/x and so on, then climbs with rel "list[2]/x".
void kestraDataHandler::sync() {
    DataField* own = getField();
    if (!m_parent || !own) return;
    std::string rel = own->getName();
    kestraFeedStructureHandler* p = m_parent;
    int i = m_instance;
    const char* pluginName = getPluginName();
    while (p) {
        DataField* f = p->getField();
        if (!f) break;
        // Without a FeedArray type, no parent counts as an array and rel only grows.
        DataType* arrayType = DataType::findByName("FeedArray");
        if (arrayType && f->isOfType(arrayType)) {
            auto* node = static_cast<DataNode*>(f);
            const int size = node->getSize();
            for (int e = 0; e < size; ++e) {
                if (e == i) continue;
                DataField* other = node->getField(rel.c_str(), e, 1);
                if (!other) continue;
                auto* bridge = dynamic_cast<IDataHandlerImpl*>(other->getHandlerByName(pluginName));
                if (!bridge || !bridge->getOwner()) continue;
                auto* target = dynamic_cast<kestraDataHandler*>(bridge->getOwner());
                if (target && target != this) target->onSyncParams(this);
            }
            rel = std::string(f->getName()) + "[" + std::to_string(i) + "]/" + rel;
        } else {
            rel = std::string(f->getName()) + "/" + rel;
        }
        if (rel.size() > 1023) rel.resize(1023);
        // The parent's own instance is the element index for the next level up.
        i = p->getInstance();
        p = p->getParent();
    }
}
