// Render cameras and the projection math.
#pragma once
#include "kestra/api/types.h"

KESTRA_BEGIN_C

// Getters write their output and return 1; 0 for no camera.
KESTRA_HOST_API int32_t _api__get_camera_pan(kestra_id camera, float* out);
KESTRA_HOST_API int32_t _api__set_camera_pan(kestra_id camera, float value);
KESTRA_HOST_API int32_t _api__get_camera_tilt(kestra_id camera, float* out);
KESTRA_HOST_API int32_t _api__set_camera_tilt(kestra_id camera, float value);
KESTRA_HOST_API int32_t _api__get_camera_twist(kestra_id camera, float* out);
KESTRA_HOST_API int32_t _api__set_camera_twist(kestra_id camera, float value);
KESTRA_HOST_API int32_t _api__get_camera_fovx(kestra_id camera, float* out);
KESTRA_HOST_API int32_t _api__set_camera_fovx(kestra_id camera, float value);
KESTRA_HOST_API int32_t _api__get_camera_fovy(kestra_id camera, float* out);
KESTRA_HOST_API int32_t _api__set_camera_fovy(kestra_id camera, float value);
KESTRA_HOST_API int32_t _api__camera_get_near(kestra_id camera, float* out);
KESTRA_HOST_API int32_t _api__camera_set_near(kestra_id camera, float value);
KESTRA_HOST_API int32_t _api__camera_get_far(kestra_id camera, float* out);
KESTRA_HOST_API int32_t _api__camera_set_far(kestra_id camera, float value);
// Column-major 4x4 matrices: the combined projection x view matrix, the view
// matrix and the projection matrix.
KESTRA_HOST_API int32_t _api__get_camera_matrix(kestra_id camera, float out[16]);
KESTRA_HOST_API int32_t _api__get_camera_view_matrix(kestra_id camera, float out[16]);
KESTRA_HOST_API int32_t _api__set_camera_view_matrix(kestra_id camera, const float m[16]);
KESTRA_HOST_API int32_t _api__get_camera_projection_matrix(kestra_id camera, float out[16]);

// Pure math with the usual GLU semantics (column-major, viewport x, y, w, h);
// 1 on success, 0 when the matrices cannot be used.
KESTRA_HOST_API int32_t kestraGL_gluProject(double objx, double objy, double objz, const double model[16],
                                            const double proj[16], const int32_t viewport[4], double* winx,
                                            double* winy, double* winz);
KESTRA_HOST_API int32_t kestraGL_gluUnProject(double winx, double winy, double winz, const double model[16],
                                              const double proj[16], const int32_t viewport[4], double* objx,
                                              double* objy, double* objz);

KESTRA_END_C
