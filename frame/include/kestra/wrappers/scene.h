// SCENE: the handle of a loaded scene.
#pragma once

#include "kestra/wrappers/container.h"

class SCENE : public BASE_OBJECT {
public:
    SCENE() = default;

    // id := the scene of the calling plug-in instance.
    void get_local_scene() { id_ = _api__get_sceneid_local(); }

    // When the host succeeds, out becomes the container of the returned id.
    int32_t get_root(CONTAINER& out) const;
    // The scene function of that plug-in name (form D).
    KESTRA_FORM_D(get_function, _api__get_scene_function)
    // path: "BUILT_IN*FUNCTION*" and the plug-in name.
    KESTRA_FORM_A(create_function, _api__scene_create_function)
    static auto redraw() { return _api__scene_redraw(); }

    // out := the host's result when it is >= 0 (true); negative: false, out kept.
    bool get_shared_script_memory(kestra_id& out) const;
    // out := the container when the host succeeds, -1 otherwise; returns its id.
    kestra_id get_edited_container(CONTAINER& out) const;
    KESTRA_FORM_A(set_edited_container, _api__scene_set_edited_container)
    // A temporary preset to -1 is filled by the host; out and the result are it.
    int32_t get_unlocked_grid(int32_t& out) const;
    int32_t get_grid(int32_t& out) const;
    int32_t get_video_channel(int32_t& out) const;

    // One auto-key state for the whole host: no scene id is passed.
    static auto get_auto_key_active(bool* out) { return _api__get_scene_auto_key_active(out); }
    static auto set_auto_key_active(bool flag) { return _api__set_scene_auto_key_active(uint8_t(flag ? 1 : 0)); }
    template <class... A>
    static auto get_auto_key_position(A... a) {
        return _api__get_scene_auto_key_position(a...);
    }
    static auto set_auto_key_position(float x, float y, float z) { return _api__set_scene_auto_key_position(x, y, z); }

    KESTRA_FORM_V(world_pos_to_screen_pos, _api__scene_world_pos_to_screen_pos)

    KESTRA_FORM_A(set_background_color, _api__set_scene_background_color)
    KESTRA_FORM_A(set_background_image, _api__set_scene_background_image)
    KESTRA_FORM_D(get_background_color, _api__get_scene_background_color)
    KESTRA_FORM_D(get_script_object, _api__scene_get_script_object)
    KESTRA_FORM_D(get_plugin_instance, _api__get_scene_plugin_instance)
    KESTRA_FORM_D(get_script_plugin_instance, _api__scene_get_script_plugin_instance)
    KESTRA_FORM_A(get_background_image, _api__get_scene_background_image)
    KESTRA_FORM_A(get_background_image_active, _api__get_scene_background_image_active)
    KESTRA_FORM_A(set_background_image_active, _api__set_scene_background_image_active)
    KESTRA_FORM_A(get_alpha_clear_value, _api__get_scene_alpha_clear_value)
    KESTRA_FORM_A(set_alpha_clear_value, _api__set_scene_alpha_clear_value)
    KESTRA_FORM_A(get_video_format, _api__get_scene_video_format)
    KESTRA_FORM_A(set_video_format, _api__set_scene_video_format)
    KESTRA_FORM_A(get_video_download, _api__get_scene_video_download)
    KESTRA_FORM_A(set_video_download, _api__set_scene_video_download)
    KESTRA_FORM_A(get_current_camera, _api__get_scene_current_camera)
    KESTRA_FORM_A(set_current_camera, _api__set_scene_current_camera)
    KESTRA_FORM_A(get_current_selflayer_camera, _api__get_scene_current_selflayer_camera)
    KESTRA_FORM_A(set_current_selflayer_camera, _api__set_scene_current_selflayer_camera)
    KESTRA_FORM_A(get_current_viewing_camera, _api__get_scene_current_viewing_camera)
    KESTRA_FORM_A(delete_function, _api__scene_delete_function)
    KESTRA_FORM_A(has_root, _api__scene_has_root)
    KESTRA_FORM_A(create_root, _api__scene_create_root)
    KESTRA_FORM_A(get_container, _api__scene_get_container)
    KESTRA_FORM_A(get_name, _api__scene_get_name)
    KESTRA_FORM_A(get_stage, _api__scene_get_stage)
    KESTRA_FORM_A(set_camera_near, _api__scene_set_camera_near)
    KESTRA_FORM_A(set_camera_far, _api__scene_set_camera_far)
    KESTRA_FORM_A(get_camera_near, _api__scene_get_camera_near)
    KESTRA_FORM_A(get_camera_far, _api__scene_get_camera_far)
    KESTRA_FORM_A(get_is_warm_up_stage, _api__scene_get_is_warm_up_stage)
    KESTRA_FORM_A(get_is_last_warm_up_frame, _api__scene_get_is_last_warm_up_frame)
    KESTRA_FORM_A(screen_pos_to_world_pos, _api__scene_screen_pos_to_world_pos)
    KESTRA_FORM_A(screen_pos_to_world_grid, _api__scene_screen_pos_to_world_grid)
};
static_assert(sizeof(SCENE) == 4, "a handle is one host id");
