// PLUGIN_AFTER_LOAD: every instance of the scene has loaded.
#include "Forward.h"

KESTRA_FORWARD_ENTRY(PLUGIN_AFTER_LOAD, afterLoad, (void* block), block)
