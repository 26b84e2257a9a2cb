// PLUGIN_EXEC_PER_FIELD: one frame.
#include "Forward.h"

KESTRA_FORWARD_ENTRY(PLUGIN_EXEC_PER_FIELD, execPerField, (void* block), block)
