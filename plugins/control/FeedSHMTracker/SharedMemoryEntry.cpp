// The module's shared-memory change entry point: forwards the host's notice
// to the instance's handler.
#include "FeedSHMTracker.h"
#include "fontis/InstanceBlock.h"
#include "kestra/frame/Guarded.h"
#include "kestra/plugin_abi.h"

extern "C" void PLUGIN_SHARED_MEMORY_VARIABLE_CHANGED(void* block, kestra_id map, const char* key) {
    kestra::frame::guarded("FeedSHMTracker", "PLUGIN_SHARED_MEMORY_VARIABLE_CHANGED", [=] {
        auto* b = static_cast<InstanceBlock*>(block);
        if (b == nullptr || b->Magic != kInstanceReady || b->handler == nullptr) return;
        auto* tracker = dynamic_cast<FeedSHMTracker*>(b->handler);
        if (tracker == nullptr) return;
        tracker->setUserData(b->getOwnParams());
        tracker->onSharedMemoryChanged(map, key);
    });
}
