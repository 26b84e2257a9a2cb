// Creating, binding and re-initialising an instance's handler.
#include <cstring>

#include "FrameInternal.h"
#include "fontis/DataPrintf.h"
#include "fontis/FontisScene.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/function.h"
#include "kestra/wrappers/scene.h"

namespace kestra::frame {

namespace {

// Container, scene and pool of the instance being called.
void setUpHandler(kestraDataHandler* h) {
    // The container and scene are set before init, which takes the scene id from them.
    h->setLocalContainer();
    h->setLocalScene();
    h->init(static_cast<int>(h->getLocalScene()));
}

// The container and conversion options of the block, into the handler.
void bindOptions(InstanceBlock* block, kestraDataHandler* h) {
    // The hidden IsRemote switch is folded into Other container with entry 3, REMOTE, so the next
    // line also binds the remote container.
    if (block->IsRemote) {
        block->IsOther = 1;
        block->WhichOther = 3;
    }
    if (block->IsOther && block->WhichOther == 3) h->setRemoteContainer(block->RemoteContainer);
    h->setNotifyOnValueChange(block->ValChangeNotify);
    h->setIsOther(block->IsOther);
    // Which and the table name are passed only when their switch is on.
    if (block->IsOther) h->setWhichOther(block->WhichOther);
    h->setUseConvTable(block->UseConvTable);
    if (block->UseConvTable) h->setConvTableNmae(block->ConvTableName);
}

// Looks up the scene's Fontis function and creates it only when it is absent, so repeated
// initialisations do not add another.
void ensureSceneFunction(kestraDataHandler* h) {
    SCENE scene;
    scene.set_id(h->getLocalScene());
    FUNCTION function;
    scene.get_function(function, "Fontis");
    if (!function.valid()) scene.create_function("BUILT_IN*FUNCTION*Fontis");
}

}  // namespace

bool isTypedStructure(kestraDataHandler* h) {
    const char* name = h ? h->getPluginName() : nullptr;
    return name && (std::strcmp(name, "FeedObject") == 0 || std::strcmp(name, "FeedArray") == 0);
}

void loadInstance(InstanceBlock* block) {
    // Marked ready first, so a later runPendingInit will not initialise this instance again.
    block->Magic = kInstanceReady;
    if (!block->handler) block->handler = createHandler();
    if (kestraDataHandler* h = block->handler) {
        DataDebug(3);
        setUpHandler(h);
        pointAtOwnParams(block);
        h->onFunctionInit();
        bindOptions(block, h);
        h->RegisterField(block->FieldName, 0);
        h->onLoad();
    }
    // Raised even without a handler: this is the shared flag that the next runPendingTraversal or
    // execPerField acts on.
    kestraDataHandler::setInitFT(1);
}

void initInstance(InstanceBlock* block, int refresh) {
    block->Magic = kInstanceReady;
    if (!block->handler) block->handler = createHandler();
    kestraDataHandler* h = block->handler;
    if (!h) return;
    DataDebug(1);
    setUpHandler(h);
    pointAtOwnParams(block);
    bindOptions(block, h);
    h->Register(block->FieldName, refresh);
    pointAtOwnParams(block);
    h->onFunctionInit();
    ensureSceneFunction(h);
}

void runPendingInit(InstanceBlock* block) {
    // Only the new and reinit states do work, and a ready instance passes through. Reinit also
    // runs onLoad, as loading from a file does.
    if (block->Magic == kInstanceNew) {
        initInstance(block, 1);
        block->Magic = kInstanceReady;
    } else if (block->Magic == kInstanceReinit) {
        initInstance(block, 0);
        if (block->handler) {
            pointAtOwnParams(block);
            block->handler->onLoad();
        }
        block->Magic = kInstanceReady;
    }
}

void runPendingTraversal(InstanceBlock* block) {
    if (!kestraDataHandler::getInitFT() || !block->handler) return;
    // Geometry plug-ins leave the flag raised, so the shared initFontis runs at the first call
    // from another kind of instance, once per raise.
    if (block->handler->getPluginType() == KESTRA_PLUGIN_TYPE_GEOMETRY) return;
    initFontis();
    kestraDataHandler::setInitFT(0);
}

void cleanup(InstanceBlock* block) {
    // Instances that are still new or pending reinit, or that have no handler, get no onCleanup.
    if (block->Magic != kInstanceReady || !block->handler) return;
    // The handler goes even when onCleanup throws: left on its field, it would
    // be told of changes after the host has freed its block.
    struct Release {
        InstanceBlock* block;
        // Runs after onCleanup returns or throws, and the field is cleared before delete.
        ~Release() {
            kestraDataHandler* h = block->handler;
            block->handler = nullptr;
            delete h;
        }
    } release{block};
    pointAtOwnParams(block);
    block->handler->onCleanup();
}

}  // namespace kestra::frame
