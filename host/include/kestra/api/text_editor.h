// The renderer's in-place text editing display: the object bounding-box
// display the editing plug-in switches, and (through the command channel)
// the cursor of a text geometry, "#id*GEOM*CURSORPOS SET line.column".
#pragma once
#include "kestra/api/types.h"

KESTRA_BEGIN_C

// Whether the renderer draws the bounding box of the edited object; off at first.
KESTRA_HOST_API int32_t _api__tamber_get_show_object_bounding_box(void);
// Switches it; 1.
KESTRA_HOST_API int32_t _api__tamber_set_show_object_bounding_box(int32_t on);

KESTRA_END_C
