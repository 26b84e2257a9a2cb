// Geographic placement: the host's geo-reference of a container and the
// world-position function it carries.
#pragma once
#include "kestra/api/types.h"

KESTRA_BEGIN_C

// Longitude, latitude and altitude onto the container's scene space. The
// stand-in's geo-reference is flat: one degree is 100 units (x from the first
// number, y from the second), z is the altitude. 1; 0 for no container
// (outputs untouched).
KESTRA_HOST_API int32_t _api__container_geo_llz2rs(kestra_id container, float first, float second, float third,
                                                   float* x, float* y, float* z);
// The inverse for a point in the container's own space: longitude = x / 100,
// latitude = y / 100, height = z. 1; 0 for no container or no point.
KESTRA_HOST_API int32_t _api__container_geo_rs2llzLocal(kestra_id container, const kestra_vertex* position,
                                                        double* longitude, double* latitude, double* height);

KESTRA_END_C

// The message that sets the world position of the host's function plug-in
// "WPosition": the three-letter code 'SET' packed as a multi-character
// constant packs it (the first letter in bits 16-23); data is the address of
// three floats (longitude, latitude, altitude); the reply cell is 1 when the
// altitude was given, else 0.
#define KESTRA_WORLD_POSITION_FUNCTION "WPosition"
#define KESTRA_WORLD_POSITION_SET KESTRA_CODE(0, 'S', 'E', 'T')
