/*
 * Pairs the host's separate near and far plane calls; the far call runs only if the near call
 * succeeded.
 */
#include "kestra/wrappers/camera.h"

int32_t CAMERA::get_near_far(float& near_plane, float& far_plane) const {
    if (!_api__camera_get_near(id_, &near_plane)) return 0;
    return _api__camera_get_far(id_, &far_plane);
}

int32_t CAMERA::set_near_far(float near_plane, float far_plane) const {
    int32_t r = _api__camera_set_near(id_, near_plane);
    if (!r) return r;
    return _api__camera_set_far(id_, far_plane);
}
