// PLUGIN_INIT: the module registers its plug-in class.
#include "Forward.h"

extern "C" void PLUGIN_INIT(void) {
    const kestra::frame::EntryPoints& table = kestraEntryPoints();
    kestra::frame::guarded(table.who, "PLUGIN_INIT", [&table] {
        if (table.init.fn) table.init.fn();
    });
}
