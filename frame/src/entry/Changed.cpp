// PLUGIN_CHANGED_CALLBACK: a parameter changed (host number from 1).
#include "Forward.h"

KESTRA_FORWARD_ENTRY(PLUGIN_CHANGED_CALLBACK, changed, (void* block, int32_t parameter_number), block, parameter_number)
