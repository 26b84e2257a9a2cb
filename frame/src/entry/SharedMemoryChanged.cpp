// PLUGIN_SHARED_MEMORY_VARIABLE_CHANGED: a watched shared-memory key changed.
#include "Forward.h"

KESTRA_FORWARD_ENTRY(PLUGIN_SHARED_MEMORY_VARIABLE_CHANGED, sharedMemoryChanged,
                     (void* block, kestra_id map, const char* key), block, map, key)
