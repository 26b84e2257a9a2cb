// The pool plug-in's entry points. It carries no handler: each entry point
// goes straight to its operation; the frame's exports run them guarded.
#include "kestra/frame/EntryPoints.h"
#include "CommandChannel.h"
#include "FontisOperations.h"
#include "FontisParams.h"

namespace fontis_pool {

namespace {

void changed(FontisParams* block, std::int32_t number) { parameterChanged(block, FontisParams::idOfNumber(number)); }

void pressed(FontisParams* block, std::int32_t action) { buttonPressed(block, FontisParams::idOfAction(action)); }

using kestra::frame::onBlock;

constexpr kestra::frame::EntryPoints kPoolEntryPoints = [] {
    kestra::frame::EntryPoints e;
    e.who = "Fontis Plugin";
    e.init = &registerPlugin;
    e.initFunction = onBlock<&startInstance>;
    e.load = onBlock<&loadInstance>;
    e.afterLoad = onBlock<&afterLoad>;
    e.changed = onBlock<&changed>;
    e.execPerField = onBlock<&perFrame>;
    e.execAction = onBlock<&pressed>;
    e.guiStatus = onBlock<&guiStatus>;
    e.dispatcher = onBlock<&dispatcherMessage>;
    e.cleanup = onBlock<&cleanupInstance>;
    e.sharedMemoryChanged = onBlock<&commandChanged>;
    return e;
}();

}  // namespace

}  // namespace fontis_pool

KESTRA_PLUGIN_ENTRY_POINTS(fontis_pool::kPoolEntryPoints)
