// The pool plug-in's entry points. It carries no handler: each entry point
// goes straight to its operation. Nothing may throw into the host.
#include <exception>

#include "CommandChannel.h"
#include "FontisBlock.h"
#include "FontisOperations.h"
#include "FontisParameters.h"
#include "kestra/frame/Guarded.h"
#include "kestra/host_api.h"
#include "kestra/plugin_abi.h"

using namespace fontis_pool;

using kestra::frame::guarded;

namespace {

constexpr const char* kWho = "Fontis Plugin";

FontisBlock* asBlock(void* block) { return static_cast<FontisBlock*>(block); }

}  // namespace

extern "C" {

void PLUGIN_INIT(void) {
    guarded(kWho, "PLUGIN_INIT", [] { registerPlugin(); });
}

void PLUGIN_INIT_FUNCTION(void* block) {
    guarded(kWho, "PLUGIN_INIT_FUNCTION", [block] {
        if (block) startInstance(asBlock(block));
    });
}

void PLUGIN_LOAD(void* block) {
    guarded(kWho, "PLUGIN_LOAD", [block] {
        if (block) loadInstance(asBlock(block));
    });
}

void PLUGIN_AFTER_LOAD(void* block) {
    guarded(kWho, "PLUGIN_AFTER_LOAD", [block] {
        if (block) afterLoad(asBlock(block));
    });
}

void PLUGIN_CHANGED_CALLBACK(void* block, int32_t parameter_number) {
    guarded(kWho, "PLUGIN_CHANGED_CALLBACK", [block, parameter_number] {
        if (block) parameterChanged(asBlock(block), paramOfNumber(parameter_number));
    });
}

void PLUGIN_EXEC_ACTION(void* block, int32_t action_number) {
    guarded(kWho, "PLUGIN_EXEC_ACTION", [block, action_number] {
        if (block) buttonPressed(asBlock(block), buttonOfAction(action_number));
    });
}

void PLUGIN_EXEC_PER_FIELD(void* block) {
    guarded(kWho, "PLUGIN_EXEC_PER_FIELD", [block] {
        if (block) perFrame(asBlock(block));
    });
}

void PLUGIN_GUI_STATUS(void* block) {
    guarded(kWho, "PLUGIN_GUI_STATUS", [block] {
        if (block) guiStatus(asBlock(block));
    });
}

void PLUGIN_DISPATCHER_CALLBACK(void* block, uint64_t code, uint64_t data, uint64_t* reply) {
    guarded(kWho, "PLUGIN_DISPATCHER_CALLBACK", [=] {
        if (block) dispatcherMessage(asBlock(block), code, data, reply);
    });
}

void PLUGIN_SHARED_MEMORY_VARIABLE_CHANGED(void* block, kestra_id map, const char* key) {
    guarded(kWho, "PLUGIN_SHARED_MEMORY_VARIABLE_CHANGED", [=] {
        if (block) commandChanged(asBlock(block), map, key);
    });
}

void PLUGIN_CLEANUP_FUNCTION(void* block) {
    guarded(kWho, "PLUGIN_CLEANUP_FUNCTION", [block] {
        if (block) cleanupInstance(asBlock(block));
    });
}

}  // extern "C"
