// PLUGIN_MT_HIT: the instance's container was touched.
#include "Forward.h"

KESTRA_FORWARD_ENTRY(PLUGIN_MT_HIT, touchHit, (void* block), block)
