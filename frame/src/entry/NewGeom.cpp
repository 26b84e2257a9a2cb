// PLUGIN_NEW_GEOM: the host asks the instance to build geometry.
#include "Forward.h"

KESTRA_FORWARD_ENTRY(PLUGIN_NEW_GEOM, newGeom, (void* block, int32_t number), block, number)
