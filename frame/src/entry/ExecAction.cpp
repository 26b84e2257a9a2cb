// PLUGIN_EXEC_ACTION: a push button was pressed.
#include "Forward.h"

KESTRA_FORWARD_ENTRY(PLUGIN_EXEC_ACTION, execAction, (void* block, int32_t action_number), block, action_number)
