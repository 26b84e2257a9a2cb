// A handler plug-in that records every operation it receives on the host's
// console, one line each:
//   <plug-in> <operation> cont=<local container> cur=<current container> item=<n> ud=<user data> [details]
// Built as several modules: PROBE_NAME and PROBE_FLAGS vary; with
// PROBE_STRUCTURE it is a structure handler whose field is an array node.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "fontis/FeedArray.h"
#include "fontis/FontisScene.h"
#include "fontis/kestraFeedStructureHandler.h"
#include "kestra/frame/ParameterTable.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/scene.h"
#include "kestra/wrappers/shared_memory.h"

#ifndef PROBE_NAME
#define PROBE_NAME "FrameProbe"
#endif
#ifndef PROBE_FLAGS
#define PROBE_FLAGS 5
#endif
#ifndef PROBE_STRUCTURE
#define PROBE_STRUCTURE 0
#endif
// With PROBE_NO_INSTANCES the factory gives a handler only for the class
// registration, never for an instance.
#ifndef PROBE_NO_INSTANCES
#define PROBE_NO_INSTANCES 0
#endif
// With PROBE_INPUT the handler also takes the mouse, the keyboard, the touch
// hit and shared-memory change notices.
#ifndef PROBE_INPUT
#define PROBE_INPUT 0
#endif
// With PROBE_IDLE the module declares a handler class without per-frame work,
// so the frame passes over its ready instances; the handler it makes still
// records every perFrame that reaches it.
#ifndef PROBE_IDLE
#define PROBE_IDLE 0
#endif

namespace {

const char* containerName(kestra_id c) {
    if (c == KESTRA_NO_ID || !_api__object_valid(c)) return "-";
    const char* name = _api__container_get_name(c);
    return name && *name ? name : "-";
}

std::string codeText(std::uint64_t code) {
    if (code >> 32) return "text";
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((code >> shift) & 0xFF);
    return out;
}

// The probe's own parameters; it hears their raw numbers and actions.
#define FRAME_PROBE_PARAMETERS(P)     \
    P(Int, Level, "Level", 0, 0, 100) \
    P(Button, Go, "Go", 7)            \
    P(Button, Throw, "Throw", 99)
KESTRA_PARAMETER_TABLE(ProbeParams, FRAME_PROBE_PARAMETERS)

#if PROBE_STRUCTURE
using ProbeBase = kestraFeedStructureHandler;
#else
using ProbeBase = kestraDataHandler;
#endif

class ProbeHandler : public ProbeBase {
public:
    const char* getPluginName() override { return PROBE_NAME; }
    const char* getPluginFolder() override { return "Data"; }
    int getPluginType() override { return KESTRA_PLUGIN_TYPE_CONTAINER; }
    unsigned int getPluginFlags() override { return PROBE_FLAGS; }
    const char* getPluginInfoText() override { return "Probe: records every operation."; }
#if PROBE_STRUCTURE
    DataType* getFieldType() override { return FeedArray::getClassType(); }
    void RegisterChild(kestraDataHandler* child, const char* name, int instance) override {
        typeElements();
        kestraFeedStructureHandler::RegisterChild(child, name, instance);
    }
#endif

    void onInit() override {
        kestra::frame::registerParameters(ProbeParams::rows());
        record("onInit");
    }
    // Some field names give an operation a side effect: "throw-on-load" and
    // "throw-on-cleanup" throw, "traverse-on-load" starts a scene traversal
    // from onLoad (nested when a traversal is what called it).
    void onLoad() override {
        typeElements();
        record("onLoad");
        const std::string field = getFieldName();
        if (field == "throw-on-load") throw std::runtime_error("probe onLoad");
        if (field == "traverse-on-load") initFontis();
    }
    void onFunctionInit() override {
        typeElements();
        record("onFunctionInit");
    }
    void onCleanup() override {
        record("onCleanup");
        if (std::string(getFieldName()) == "throw-on-cleanup") throw std::runtime_error("probe onCleanup");
    }
    // The value "throw" makes it throw.
    void onDataChange(const char* name, const char* value) override {
        record("onDataChange", std::string(name ? name : "") + "=" + (value ? value : ""));
        if (value && std::string(value) == "throw") throw std::runtime_error("probe onDataChange");
    }
    void onTypeChange(const char* name, const char* typeName) override {
        record("onTypeChange", std::string(name ? name : "") + ":" + (typeName ? typeName : ""));
    }
    void onParamChange(int index) override { record("onParamChange", std::to_string(index)); }
    void onExecAction(int action) override {
        record("onExecAction", std::to_string(action));
        if (action == 99) throw std::runtime_error("probe action 99");
    }
    void onBuildGeometry(int what) override { record("onBuildGeometry", std::to_string(what)); }
    void onDispatcher(std::uint64_t code, std::uint64_t data, std::uint64_t& reply) override {
        record("onDispatcher", codeText(code) + " data=" + std::to_string(data));
        // As some plug-ins do: clear the reply first.
        reply = 0;
    }
    void onGuiStatus() override { record("onGuiStatus"); }
    void onSyncParams(kestraDataHandler* source) override {
        record("onSyncParams", containerName(source ? source->getLocalContainer() : KESTRA_NO_ID));
    }
    void perFrame() override { record("perFrame"); }

protected:
    // The structure probe's array holds "Person" objects (the tests declare
    // the type in FT_OBJECTS_FILE).
    void typeElements() {
#if PROBE_STRUCTURE
        if (auto* array = dynamic_cast<FeedArray*>(getField())) array->setObjectType("Person");
#endif
    }
    void record(const char* operation, const std::string& details = "") {
        _kestraprintf("%s %s cont=%s cur=%s item=%d ud=%p %s\n", PROBE_NAME, operation,
                      containerName(getLocalContainer()), containerName(getCurrentContainerRaw()), getCurrentItemRaw(),
                      getUserData(), details.c_str());
    }
};

}  // namespace

#if PROBE_INPUT
namespace {

// Hears the optional entry points through the frame's interfaces: a mouse
// event with button 1 and the key 65 are handled (the pointer moves one to
// the right), every shared-memory change of "ProbeKey" in the scene's map.
class InputProbe : public ProbeHandler,
                   public kestra::frame::MouseInput,
                   public kestra::frame::KeyboardInput,
                   public kestra::frame::TouchHitInput,
                   public kestra::frame::SharedMemoryNotices {
public:
    void onFunctionInit() override {
        ProbeHandler::onFunctionInit();
        SCENE scene;
        scene.set_id(_api__get_sceneid_local());
        kestra_id map = KESTRA_NO_ID;
        scene.get_shared_script_memory(map);
        SharedMemory shm(map);
        if (!shm.has_key("ProbeKey")) shm.create_key("ProbeKey");
        shm.register_changed_callback("ProbeKey");
    }
    void onMouse(kestra::frame::MouseEvent& e) override {
        record("onMouse", "kind=" + std::to_string(e.kind) + " pressed=" + std::to_string(e.pressed) +
                              " button=" + std::to_string(e.button) + " time=" + std::to_string(e.time));
        e.handled = e.button == 1;
        e.x += 1;
    }
    void onKey(kestra::frame::KeyEvent& e) override {
        record("onKey", "pressed=" + std::to_string(e.pressed) + " key=" + std::to_string(e.key));
        e.handled = e.key == 65;
    }
    void onTouchHit() override { record("onTouchHit"); }
    void onSharedMemoryChanged(kestra_id, const char* key) override { record("onSharedMemoryChanged", key); }
};

}  // namespace
KESTRA_HANDLER_PLUGIN(InputProbe)
#elif PROBE_IDLE
kestraDataHandler* createHandler() { return new ProbeHandler(); }
KESTRA_HANDLER_ENTRY_POINTS(kestraDataHandler)
#elif PROBE_NO_INSTANCES
kestraDataHandler* createHandler() {
    static int made = 0;
    return made++ == 0 ? new ProbeHandler() : nullptr;
}
KESTRA_HANDLER_ENTRY_POINTS(ProbeHandler)
#else
KESTRA_HANDLER_PLUGIN(ProbeHandler)
#endif
