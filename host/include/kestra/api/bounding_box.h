// A container's bounding box in its own coordinates, as tests and scenes set it.
#pragma once
#include "kestra/api/types.h"

KESTRA_BEGIN_C

// The local minimum and maximum corners; 1, or 0 for no container or a box
// never set (outputs untouched).
KESTRA_HOST_API int32_t _api__container_get_bounding_box(kestra_id container, kestra_vertex* min, kestra_vertex* max);
// Sets the box; 1, or 0 for no container.
KESTRA_HOST_API int32_t _api__container_set_bounding_box(kestra_id container, const kestra_vertex* min,
                                                         const kestra_vertex* max);

KESTRA_END_C
