// CAMERA: the handle of a render camera.
#pragma once

#include "kestra/wrappers/base_object.h"

// CAMERA adds no fields to BASE_OBJECT, so it is only a host id and owns nothing. Copying one
// copies the id, destroying one leaves the host's camera alone, and == compares ids. Both
// constructors replace the starting -1 by asking the host, and both pass the same name text and
// the same number. A change to one lookup should therefore be made to the other. Whatever the host
// returns lands in id_ unchecked, so valid() is the test before use.
class CAMERA : public BASE_OBJECT {
public:
    // The current render camera of the calling instance's scene. Asks the
    // host: no static CAMERA objects.
    CAMERA() { id_ = _api__get_cameraid_local("RENDERCAMERA", 91); }
    // Camera number -1 (the render camera) or 1 to 16.
    explicit CAMERA(int32_t number) { id_ = _api__get_cameraid(number, "RENDERCAMERA", 91); }

    // Going by the form letters given in container.h, D members write their result into an output
    // handle and C members take a second handle. So get_position and set_position are not plain
    // forwarders like the A members below. get_near, set_near, get_far and set_far further down
    // reach each plane on its own, without the ordering that get_near_far and set_near_far keep.
    KESTRA_FORM_D(get_position, _api__get_camera_position)
    KESTRA_FORM_C(set_position, _api__set_camera_position)
    // 0 when the near plane cannot be read; the far plane is then not asked.
    int32_t get_near_far(float& near_plane, float& far_plane) const;
    // The far plane is set only when setting the near plane succeeds.
    int32_t set_near_far(float near_plane, float far_plane) const;

    // Each member from here on is a macro-made forwarder to the host function named beside it. The
    // handle stores no value besides id_, so each get_ goes back to the host, and two CAMERA
    // objects holding the same id see the same settings.
    KESTRA_FORM_C(set_direction, _api__set_camera_direction)
    KESTRA_FORM_C(set_pos_tracking, _api__set_camera_pos_tracking)
    KESTRA_FORM_C(set_rot_tracking, _api__set_camera_rot_tracking)
    KESTRA_FORM_D(get_position_ext, _api__get_camera_position_ext)
    KESTRA_FORM_D(get_direction, _api__get_camera_direction)
    KESTRA_FORM_D(get_pos_tracking, _api__get_camera_pos_tracking)
    KESTRA_FORM_D(get_rot_tracking, _api__get_camera_rot_tracking)
    KESTRA_FORM_A(get_view, _api__get_camera_view)
    KESTRA_FORM_A(set_view, _api__set_camera_view)
    KESTRA_FORM_A(get_pan, _api__get_camera_pan)
    KESTRA_FORM_A(get_pan_ext, _api__get_camera_pan_ext)
    KESTRA_FORM_A(set_pan, _api__set_camera_pan)
    KESTRA_FORM_A(get_tilt, _api__get_camera_tilt)
    KESTRA_FORM_A(get_tilt_ext, _api__get_camera_tilt_ext)
    KESTRA_FORM_A(set_tilt, _api__set_camera_tilt)
    KESTRA_FORM_A(get_twist, _api__get_camera_twist)
    KESTRA_FORM_A(get_twist_ext, _api__get_camera_twist_ext)
    KESTRA_FORM_A(set_twist, _api__set_camera_twist)
    KESTRA_FORM_A(get_fovx, _api__get_camera_fovx)
    KESTRA_FORM_A(get_fovx_ext, _api__get_camera_fovx_ext)
    KESTRA_FORM_A(set_fovx, _api__set_camera_fovx)
    KESTRA_FORM_A(get_fovy, _api__get_camera_fovy)
    KESTRA_FORM_A(get_fovy_ext, _api__get_camera_fovy_ext)
    KESTRA_FORM_A(set_fovy, _api__set_camera_fovy)
    KESTRA_FORM_A(get_cx, _api__get_camera_cx)
    KESTRA_FORM_A(get_cx_ext, _api__get_camera_cx_ext)
    KESTRA_FORM_A(set_cx, _api__set_camera_cx)
    KESTRA_FORM_A(get_cy, _api__get_camera_cy)
    KESTRA_FORM_A(get_cy_ext, _api__get_camera_cy_ext)
    KESTRA_FORM_A(set_cy, _api__set_camera_cy)
    KESTRA_FORM_A(get_decouple_external, _api__get_camera_decouple_external)
    KESTRA_FORM_A(set_decouple_external, _api__set_camera_decouple_external)
    KESTRA_FORM_A(get_external_active, _api__get_camera_external_active)
    KESTRA_FORM_A(set_external_active, _api__set_camera_external_active)
    KESTRA_FORM_A(get_pos_tracking_active, _api__get_camera_pos_tracking_active)
    KESTRA_FORM_A(set_pos_tracking_active, _api__set_camera_pos_tracking_active)
    KESTRA_FORM_A(set_pos_tracking_reset, _api__set_camera_pos_tracking_reset)
    KESTRA_FORM_A(get_rot_tracking_active, _api__get_camera_rot_tracking_active)
    KESTRA_FORM_A(set_rot_tracking_active, _api__set_camera_rot_tracking_active)
    KESTRA_FORM_A(set_rot_tracking_reset, _api__set_camera_rot_tracking_reset)
    KESTRA_FORM_A(set_focal_plane, _api__set_camera_focal_plane)
    KESTRA_FORM_A(get_focal_plane, _api__get_camera_focal_plane)
    KESTRA_FORM_A(get_matrix, _api__get_camera_matrix)
    KESTRA_FORM_A(get_view_matrix, _api__get_camera_view_matrix)
    KESTRA_FORM_A(set_view_matrix, _api__set_camera_view_matrix)
    KESTRA_FORM_A(get_projection_matrix, _api__get_camera_projection_matrix)
    KESTRA_FORM_A(enable_recompute_matrices, _api__camera_enable_recompute_matrices)
    KESTRA_FORM_A(recompute_matrices_now, _api__camera_recompute_matrices_now)
    KESTRA_FORM_A(set_frustum, _api__set_camera_frustum)
    KESTRA_FORM_A(get_frustum, _api__get_camera_frustum)
    KESTRA_FORM_A(get_frustum_type, _api__get_camera_frustum_type)
    KESTRA_FORM_A(get_frustum_normalized, _api__get_camera_frustum_normalized)
    KESTRA_FORM_A(get_local_clipping, _api__camera_get_local_clipping)
    KESTRA_FORM_A(set_local_clipping, _api__camera_set_local_clipping)
    KESTRA_FORM_A(get_near, _api__camera_get_near)
    KESTRA_FORM_A(set_near, _api__camera_set_near)
    KESTRA_FORM_A(get_far, _api__camera_get_far)
    KESTRA_FORM_A(set_far, _api__camera_set_far)
    KESTRA_FORM_A(set_frustum_offsets, _api__camera_set_frustum_offsets)
    KESTRA_FORM_A(get_frustum_offsets, _api__camera_get_frustum_offsets)
};
// This holds CAMERA to one kestra_id with no virtual table. ARRAY<CAMERA> copies its items byte by
// byte, and copy_ids in base_object.h writes host ids straight into handle slots. A new field
// makes the build fail here instead of corrupting such arrays.
static_assert(sizeof(CAMERA) == 4, "a handle is one host id");
