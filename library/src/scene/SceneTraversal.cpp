// The scene start-up traversal: binds every ready handler of a scene below the
// node of its nearest enclosing structure plug-in.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "core/Report.h"
#include "fontis/DataHashTable.h"
#include "fontis/DataNode.h"
#include "fontis/FeedArray.h"
#include "fontis/FeedObject.h"
#include "fontis/Fontis.h"
#include "fontis/FontisScene.h"
#include "fontis/HandlerPlace.h"
#include "fontis/IDataHandlerImpl.h"
#include "fontis/InstanceBlock.h"
#include "fontis/kestraDataHandler.h"
#include "fontis/kestraFeedStructureHandler.h"
#include "fontisbase/ShownText.h"
#include "kestra/host_api.h"
#include "plugin/FieldNameMacros.h"
#include "scene/MissingFields.h"
#include "text/TrailingRange.h"
#include "text/WhiteSpace.h"

namespace {

constexpr std::uint64_t kCodeUDAT = KESTRA_CODE('U', 'D', 'A', 'T');
constexpr std::uint64_t kCodeINIT = KESTRA_CODE('I', 'N', 'I', 'T');
constexpr int kMaxFunctions = 20;

bool valid(kestra_id id) { return id != KESTRA_NO_ID && _api__object_valid(id); }

InstanceBlock* blockOf(std::uint64_t reply) {
    return reinterpret_cast<InstanceBlock*>(static_cast<std::uintptr_t>(reply));
}

DataNode* poolRootOf(kestraDataHandler* h) { return IDataHandler::getFontis2(static_cast<int>(h->getLocalScene())); }

bool isBuiltInGeometry(const char* type) {
    static const char* const kBuiltIn[] = {"TEXT", "IMAGE", "REFERENCE", "POLYGON"};
    for (const char* b : kBuiltIn)
        if (type && std::strcmp(type, b) == 0) return true;
    return false;
}

void rebindField(kestraDataHandler* h, DataNode* node, int instance) {
    const std::string n = h->getFieldName();
    if (n.size() > 1 && n[0] == '*') return;  // absolute names keep their binding
    if (n.size() > 1 && n[0] == '/') {
        h->registerHandler(n.c_str() + 1, poolRootOf(h), 0);
        return;
    }
    bool composed = false;
    const std::string name =
        fontis::detail::expandFieldName(*h, n.c_str(), fontis::detail::MacroRoute::Rebind, &composed);
    if (composed) h->setFieldName(name.c_str());
    h->registerHandler(name.c_str(), node, instance);
}

struct BindState {
    DataNode* node;
    bool isArray = false;
    int offset = 0;
};

bool holds(const DataNode* node, const DataField* f) {
    for (const DataField* p = f; p; p = p->getParent())
        if (p == node) return true;
    return false;
}

// What the field name lacks on its way from where the handler binds.
std::string lacksOf(kestraDataHandler* h, DataNode* enclosing, const std::string& name) {
    if (name.find("$(") != std::string::npos) return {};  // a macro's value is not shown here
    DataNode* root = poolRootOf(h);
    const bool fromRoot = name.size() > 1 && (name[0] == '*' || name[0] == '/');
    std::string path = fromRoot ? name.substr(1) : name;
    if (name[0] != '*') {
        // As the registration reads it: without the range at its end, blanks trimmed.
        path = fontis_text::trimAll(path);
        path.resize(std::min(path.size(), fontis_text::trailingRangeStart(path)));
        path = fontis_text::trimAll(path);
    }
    return fontis::detail::whatPathLacks(fromRoot || !enclosing ? root : enclosing, path, name[0] == '*');
}

// Where a name that an array element's type does not declare, or an element
// the array lacks, lands instead: elsewhere, so that data meant for the
// element goes there. Empty when the handler is bound inside the array.
std::string outsideTheArray(FeedArray* array, const DataField* f, int instance) {
    if (holds(array, f) || !array->getObjectType() || dynamic_cast<DataHashTable*>(array)) return {};
    const std::string name = fontis::shownText(array->getFullPath(), 80);
    if (FeedObject* element = array->getObject(instance))
        return std::string(" names no member of type ") + array->getObjectType()->getName() +
               "; bound outside the element \"" + fontis::shownText(element->getFullPath(), 80) + "\"";
    const int size = array->getSize();
    return " is bound outside the array: \"" + name + "\" has " + std::to_string(size) +
           (size == 1 ? " element" : " elements") + ", and the container serves element " + std::to_string(instance) +
           " (the array's FieldName gives its size, as in \"" + name + "[" + std::to_string(instance + 1) + "]\")";
}

// Data sent to what the user meant would vanish without a word: say so once,
// when the scene starts, with what is missing. A handler without a field name
// is left alone. `instance` is the element of an enclosing array it serves.
void reportBinding(kestraDataHandler* h, DataNode* enclosing, int instance) {
    const char* name = h->getFieldName();
    if (!name || !*name) return;
    const std::string where = fontis::handlerPlace(*h) + ": field name \"" + fontis::shownText(name, 120) + "\"";
    const DataField* f = h->getField();
    if (!f) {
        const std::string lacks = lacksOf(h, enclosing, name);
        fontis::detail::report("%s binds to no field%s%s", where.c_str(), lacks.empty() ? "" : ": ", lacks.c_str());
        return;
    }
    // Inside an object or an array's element, a name its type does not declare
    // lands elsewhere (names from the root or with a step up are meant to).
    const bool leavesOnPurpose = name[0] == '/' || name[0] == '*' || std::strstr(name, "..") != nullptr;
    if (leavesOnPurpose) return;
    const auto* object = dynamic_cast<const FeedObject*>(enclosing);
    if (object && !holds(object, f) && object->getObjectType())
        fontis::detail::report("%s names no member of type %s; bound outside the object", where.c_str(),
                               object->getObjectType()->getName());
    if (auto* array = dynamic_cast<FeedArray*>(enclosing)) {
        const std::string outside = outsideTheArray(array, f, instance);
        if (!outside.empty()) fontis::detail::report("%s%s", where.c_str(), outside.c_str());
    }
}

void bindHandler(kestraDataHandler* h, BindState& state, int instance) {
    rebindField(h, state.node, instance);
    if (!h->getField()) rebindField(h, poolRootOf(h), 0);
    reportBinding(h, state.node, instance);
    DataField* f = h->getField();
    if (!f) return;
    if (!f->isOfType(DataNode::getClassType())) {
        h->onFunctionInit();
        h->onLoad();
        return;
    }
    state.node = static_cast<DataNode*>(f);
    DataType* arrayType = DataType::findByName("FeedArray");
    if (arrayType && f->isOfType(arrayType)) {
        state.isArray = true;
        state.offset = h->getOffset();
    }
}

void placeHandler(kestraDataHandler* h, kestra_id c) {
    h->setLocalContainer(c);
    h->setLocalScene(_api__get_sceneid_local());
}

void bindContainer(kestra_id c, BindState& state, int instance) {
    kestra_id g = KESTRA_NO_ID;
    if (_api__container_get_geometry(c, &g) && valid(g) && !isBuiltInGeometry(_api__get_geom_type(g))) {
        std::uint64_t reply = 0;
        _api__geom_dispatcher(g, kCodeUDAT, 0, &reply);
        InstanceBlock* block = blockOf(reply);
        if (block && block->Magic == kInstanceReady && block->handler) bindHandler(block->handler, state, instance);
    }

    kestra_id ids[kMaxFunctions + 1];
    for (kestra_id& id : ids) id = KESTRA_NO_ID;
    if (!_api__container_get_function_plugins(c, ids, kMaxFunctions + 1)) return;
    for (int i = 0; i < kMaxFunctions && valid(ids[i]); ++i) {
        std::uint64_t reply = 0;
        _api__function_dispatcher(ids[i], kCodeUDAT, 0, &reply);
        InstanceBlock* block = blockOf(reply);
        if (!block) continue;
        if (!block->handler) {
            std::uint64_t ignored = 0;
            _api__function_dispatcher(ids[i], kCodeINIT, 0, &ignored);
            if (block->handler) {
                placeHandler(block->handler, c);
            } else {
                const char* name = _api__container_get_name(c);
                std::cout << "Fontis Init Traversal: Container " << (name ? name : "") << " Function: " << ids[i]
                          << "returned data=" << static_cast<void*>(block)
                          << " and data->handler=" << static_cast<void*>(block->handler) << std::endl;
            }
        }
        // A null handler is never bound, whatever Magic says.
        if (block->Magic == kInstanceReady && block->handler) {
            placeHandler(block->handler, c);
            bindHandler(block->handler, state, instance);
        }
    }
}

void walkContainer(kestra_id c, DataNode* node, int instance) {
    BindState state{node};
    bindContainer(c, state, instance);
    kestra_id child = c;
    if (!_api__container_level_down_2(&child)) return;
    for (int i = 0; valid(child); ++i) {
        walkContainer(child, state.node, state.isArray ? state.offset + i : instance);
        if (!_api__container_next(&child)) break;
    }
}

int g_traversalsRunning = 0;

// Marks a traversal as running for its whole extent; at its end the scene stops
// waiting. Also when a handler throws out of it: a running mark left behind
// would stop every later traversal, and a scene left waiting would be walked
// again (and throw again) every frame.
struct TraversalMark {
    TraversalMark() { ++g_traversalsRunning; }
    ~TraversalMark() {
        kestraDataHandler::setInitFT(0);
        --g_traversalsRunning;
    }
    TraversalMark(const TraversalMark&) = delete;
    TraversalMark& operator=(const TraversalMark&) = delete;
};

kestra_id sceneRoot(kestra_id scene) {
    kestra_id root = KESTRA_NO_ID;
    if (valid(scene) && _api__scene_get_root(scene, &root)) root = _api__get_objectid_from_objectid(root);
    if (valid(root)) return root;
    root = _api__get_local_container();
    if (!valid(root)) return KESTRA_NO_ID;
    for (kestra_id up = root; _api__container_level_up_2(&up) && valid(up);) root = up;
    return root;
}

}  // namespace

void reportUnboundField(kestraDataHandler* h) {
    if (!h) return;
    kestraFeedStructureHandler* parent = h->getParent();
    DataField* node = parent ? parent->getField() : nullptr;
    reportBinding(h, node && node->isOfType(DataNode::getClassType()) ? static_cast<DataNode*>(node) : nullptr,
                  h->getInstance());
}

void initFontis() {
    if (g_traversalsRunning > 0) return;
    const TraversalMark running;
    const kestra_id s = _api__get_sceneid_local();
    DataNode* poolRoot = IDataHandlerImpl::getFontis(static_cast<int>(s), false);
    for (kestra_id c = sceneRoot(s); valid(c);) {
        walkContainer(c, poolRoot, 0);
        if (!_api__container_next(&c)) break;
    }
}

void initContainer() {
    const kestra_id s = _api__get_sceneid_local();
    if (!valid(s)) return;
    DataNode* poolRoot = IDataHandlerImpl::getFontis(static_cast<int>(s), false);
    const kestra_id c = _api__get_local_container();
    if (valid(c)) walkContainer(c, poolRoot, 0);
}

void resetAllTypedObjects() {
    const kestra_id root = sceneRoot(_api__get_sceneid_local());
    if (!valid(root)) return;
    std::vector<kestra_id> containers;
    auto collect = [&](auto&& self, kestra_id c) -> void {
        for (; valid(c);) {
            containers.push_back(c);
            kestra_id child = c;
            if (_api__container_level_down_2(&child)) self(self, child);
            if (!_api__container_next(&c)) break;
        }
    };
    collect(collect, root);

    static const char* const kTyped[] = {"FeedObject", "FeedArray", "FeedTable"};
    for (kestra_id c : containers) {
        const int i = static_cast<int>(c);
        for (const char* p : kTyped) {
            kestra_id fid = KESTRA_NO_ID;
            if (!_api__container_get_function(c, &fid, p) || !valid(fid)) continue;
            char command[208];
            char fieldName[200];
            char typeText[200];
            const char* answer = nullptr;
            std::snprintf(command, sizeof command, "#%d*FUNCTION*%s*FieldName GET", i, p);
            _api__kestra_send_command(command, &answer);
            std::snprintf(fieldName, sizeof fieldName, "%s", answer ? answer : "");
            answer = nullptr;
            std::snprintf(command, sizeof command, "#%d*FUNCTION*%s*TypeStr GET", i, p);
            _api__kestra_send_command(command, &answer);
            std::snprintf(typeText, sizeof typeText, "%s", answer ? answer : "");
            _api__container_delete_function(c, p);
            _api__container_create_function(c, (std::string("BUILT_IN*FUNCTION*") + p).c_str());
            // Commands are cut to 207 characters, as the GET commands.
            auto setCommand = [&](const char* parameter, const char* value) {
                std::string text = "#" + std::to_string(i) + "*FUNCTION*" + p + "*" + parameter + " SET " + value;
                if (text.size() > sizeof command - 1) text.resize(sizeof command - 1);
                _api__kestra_send_command(text.c_str(), &answer);
            };
            setCommand("FieldName", fieldName);
            setCommand("TypeStr", typeText);
        }
    }
}
