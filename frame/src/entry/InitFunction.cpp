// PLUGIN_INIT_FUNCTION: a new instance starts.
#include "Forward.h"

KESTRA_FORWARD_ENTRY(PLUGIN_INIT_FUNCTION, initFunction, (void* block), block)
