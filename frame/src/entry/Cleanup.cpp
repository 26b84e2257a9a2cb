// PLUGIN_CLEANUP_FUNCTION: the instance ends.
#include "Forward.h"

KESTRA_FORWARD_ENTRY(PLUGIN_CLEANUP_FUNCTION, cleanup, (void* block), block)
