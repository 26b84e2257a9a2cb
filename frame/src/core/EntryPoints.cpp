// The entry points of every handler plug-in: each goes to the frame's
// operation for the instance block (the exports themselves, guarded, are the
// frame's, kestra/frame/EntryPoints.h). The optional ones reach the handler
// through the interface it implements.
#include "kestra/frame/EntryPoints.h"
#include "CommonParams.h"
#include "FrameInternal.h"
#include "kestra/host_api.h"

using namespace kestra::frame;

namespace {

InstanceBlock* asBlock(void* block) { return static_cast<InstanceBlock*>(block); }

// The instance's handler, made when missing and pointed at its parameters;
// null when the plug-in makes none.
kestraDataHandler* readyHandler(InstanceBlock* b) {
    runPendingInit(b);
    if (b->handler) pointAtOwnParams(b);
    return b->handler;
}

// The optional entry points reach a handler the instance already has (input
// before the instance's first call is not its handler's to take), as the
// interface it implements.
template <class Interface>
Interface* handlerAs(void* block) {
    InstanceBlock* b = asBlock(block);
    if (!b->handler) return nullptr;
    pointAtOwnParams(b);
    return dynamic_cast<Interface*>(b->handler);
}

void initFunction(void* block) {
    asBlock(block)->Magic = kInstanceNew;
    asBlock(block)->handler = nullptr;
}

void load(void* block) { loadInstance(asBlock(block)); }

void afterLoad(void* block) { runPendingTraversal(asBlock(block)); }

void changed(void* block, int32_t parameter_number) {
    runPendingInit(asBlock(block));
    parameterChanged(asBlock(block), parameter_number);
}

void execPerField(void* block) {
    InstanceBlock* b = asBlock(block);
    // A ready instance whose handler has no per-frame work, in a scene not
    // waiting for its traversal, has nothing to do.
    if (!kestraHandlerWorksPerFrame && b->Magic == kInstanceReady && !kestraDataHandler::getInitFT()) return;
    runPendingInit(b);
    runPendingTraversal(b);
    if (b->handler) {
        pointAtOwnParams(b);
        b->handler->perFrame();
    }
}

void execAction(void* block, int32_t action_number) {
    InstanceBlock* b = asBlock(block);
    if (!b->handler) return;
    pointAtOwnParams(b);
    b->handler->onExecAction(action_number);
}

void guiStatus(void* block) {
    InstanceBlock* b = asBlock(block);
    runPendingInit(b);
    showParameter(CommonParams::row(CommonParams::Id::RemoteContainer), b->IsOther && b->WhichOther == 3);
    showParameter(CommonParams::row(CommonParams::Id::WhichOther), b->IsOther != 0);
    showParameter(CommonParams::row(CommonParams::Id::ConvTableName), b->UseConvTable != 0);
    if (b->handler) {
        pointAtOwnParams(b);
        b->handler->onGuiStatus();
    }
}

void dispatcher(void* block, uint64_t code, uint64_t data, uint64_t* reply) {
    dispatch(asBlock(block), code, data, reply);
}

void newGeom(void* block, int32_t number) {
    if (kestraDataHandler* h = readyHandler(asBlock(block))) h->onBuildGeometry(number);
}

void cleanupInstance(void* block) { cleanup(asBlock(block)); }

void mouse(void* block, int32_t window, int32_t kind, int32_t pressed, int32_t button, int32_t* x, int32_t* y,
           int32_t time, uint8_t* handled) {
    auto* input = handlerAs<MouseInput>(block);
    if (!input) return;
    MouseEvent e{window, kind, pressed, button, x ? *x : 0, y ? *y : 0, time, handled && *handled != 0};
    input->onMouse(e);
    if (x) *x = e.x;
    if (y) *y = e.y;
    if (handled) *handled = e.handled ? 1 : 0;
}

void keyboard(void* block, int32_t window, int32_t pressed, int32_t key, int32_t extra, uint8_t* handled) {
    auto* input = handlerAs<KeyboardInput>(block);
    if (!input) return;
    KeyEvent e{window, pressed, key, extra, handled && *handled != 0};
    input->onKey(e);
    if (handled) *handled = e.handled ? 1 : 0;
}

void touchHit(void* block) {
    if (auto* input = handlerAs<TouchHitInput>(block)) input->onTouchHit();
}

void sharedMemoryChanged(void* block, kestra_id map, const char* key) {
    if (auto* notices = handlerAs<SharedMemoryNotices>(block)) notices->onSharedMemoryChanged(map, key);
}

constexpr EntryPoints kHandlerFrame = [] {
    EntryPoints e;
    e.who = "Fontis frame";
    e.init = &registerPluginClass;
    e.initFunction = &initFunction;
    e.load = &load;
    e.afterLoad = &afterLoad;
    e.changed = &changed;
    e.execPerField = &execPerField;
    e.execAction = &execAction;
    e.guiStatus = &guiStatus;
    e.dispatcher = &dispatcher;
    e.newGeom = &newGeom;
    e.cleanup = &cleanupInstance;
    e.mouse = &mouse;
    e.keyboard = &keyboard;
    e.touchHit = &touchHit;
    e.sharedMemoryChanged = &sharedMemoryChanged;
    return e;
}();

}  // namespace

const EntryPoints& kestraEntryPoints() { return kHandlerFrame; }
