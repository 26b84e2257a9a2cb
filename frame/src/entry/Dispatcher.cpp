// PLUGIN_DISPATCHER_CALLBACK: a message from another plug-in.
#include "Forward.h"

KESTRA_FORWARD_ENTRY(PLUGIN_DISPATCHER_CALLBACK, dispatcher,
                     (void* block, uint64_t code, uint64_t data, uint64_t* reply), block, code, data, reply)
