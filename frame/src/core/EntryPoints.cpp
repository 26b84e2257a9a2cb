// The entry points the host calls. Each one catches everything: no exception
// may reach the host.
#include <exception>

#include "FrameInternal.h"
#include "fontis/DataPrintf.h"
#include "kestra/frame/Guarded.h"
#include "kestra/host_api.h"

using namespace kestra::frame;

namespace {

constexpr const char* kWho = "Fontis frame";

InstanceBlock* asBlock(void* block) { return static_cast<InstanceBlock*>(block); }

}  // namespace

extern "C" {

void PLUGIN_INIT(void) {
    guarded(kWho, "PLUGIN_INIT", [] { registerPluginClass(); });
}

void PLUGIN_INIT_FUNCTION(void* block) {
    guarded(kWho, "PLUGIN_INIT_FUNCTION", [block] {
        if (!block) return;
        asBlock(block)->Magic = kInstanceNew;
        asBlock(block)->handler = nullptr;
    });
}

void PLUGIN_LOAD(void* block) {
    guarded(kWho, "PLUGIN_LOAD", [block] {
        if (block) loadInstance(asBlock(block));
    });
}

void PLUGIN_AFTER_LOAD(void* block) {
    guarded(kWho, "PLUGIN_AFTER_LOAD", [block] {
        if (block) runPendingTraversal(asBlock(block));
    });
}

void PLUGIN_CHANGED_CALLBACK(void* block, int32_t parameter_number) {
    guarded(kWho, "PLUGIN_CHANGED_CALLBACK", [block, parameter_number] {
        if (!block) return;
        runPendingInit(asBlock(block));
        parameterChanged(asBlock(block), parameter_number);
    });
}

void PLUGIN_EXEC_PER_FIELD(void* block) {
    guarded(kWho, "PLUGIN_EXEC_PER_FIELD", [block] {
        if (!block) return;
        InstanceBlock* b = asBlock(block);
        runPendingInit(b);
        runPendingTraversal(b);
        if (b->handler) {
            pointAtOwnParams(b);
            b->handler->perFrame();
        }
    });
}

void PLUGIN_EXEC_ACTION(void* block, int32_t action_number) {
    guarded(kWho, "PLUGIN_EXEC_ACTION", [block, action_number] {
        if (!block) return;
        InstanceBlock* b = asBlock(block);
        if (!b->handler) return;
        pointAtOwnParams(b);
        b->handler->onExecAction(action_number);
    });
}

void PLUGIN_GUI_STATUS(void* block) {
    guarded(kWho, "PLUGIN_GUI_STATUS", [block] {
        if (!block) return;
        InstanceBlock* b = asBlock(block);
        runPendingInit(b);
        evSendGuiParameterShow("RemoteContainer", b->IsOther && b->WhichOther == 3 ? 1 : 0);
        evSendGuiParameterShow("WhichOther", b->IsOther ? 1 : 0);
        evSendGuiParameterShow("ConvTableName", b->UseConvTable ? 1 : 0);
        if (b->handler) {
            pointAtOwnParams(b);
            b->handler->onGuiStatus();
        }
    });
}

void PLUGIN_DISPATCHER_CALLBACK(void* block, uint64_t code, uint64_t data, uint64_t* reply) {
    guarded(kWho, "PLUGIN_DISPATCHER_CALLBACK", [block, code, data, reply] {
        if (block) dispatch(asBlock(block), code, data, reply);
    });
}

void PLUGIN_NEW_GEOM(void* block, int32_t number) {
    guarded(kWho, "PLUGIN_NEW_GEOM", [block, number] {
        if (!block) return;
        InstanceBlock* b = asBlock(block);
        runPendingInit(b);
        if (b->handler) {
            pointAtOwnParams(b);
            b->handler->onBuildGeometry(number);
        }
    });
}

void PLUGIN_CLEANUP_FUNCTION(void* block) {
    guarded(kWho, "PLUGIN_CLEANUP_FUNCTION", [block] {
        if (block) cleanup(asBlock(block));
    });
}

}  // extern "C"
