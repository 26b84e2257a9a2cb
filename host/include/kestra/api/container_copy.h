// Copying a container and sharing geometry between containers.
#pragma once
#include "kestra/api/types.h"

KESTRA_BEGIN_C

// Copies the source container with its geometry, functions (with their
// parameter values), animation channels and sub-containers; the copy becomes
// the last child of the target. Mode 3 is the only mode. 0 when either is not
// a container, the mode differs, or the target lies inside the source.
KESTRA_HOST_API int32_t _api__container_copy(kestra_id source, kestra_id target, int32_t mode);
// The container shows the given geometry too (the id is shared; the geometry
// stays with the container that made it). 0 for no such container or geometry.
KESTRA_HOST_API int32_t _api__container_set_geometry(kestra_id container, kestra_id geometry);
// The director of the first channel that animates the container.
KESTRA_HOST_API int32_t _api__container_get_director(kestra_id container, kestra_id* out);

KESTRA_END_C
