// PLUGIN_LOAD: the instance's scene was read from a file.
#include "Forward.h"

KESTRA_FORWARD_ENTRY(PLUGIN_LOAD, load, (void* block), block)
