// CONTAINER: the handle of a scene container, the node of the host's tree.
#pragma once

#include <cstdlib>

#include "kestra/wrappers/base_object.h"

// A CONTAINER holds only BASE_OBJECT's id, so it never owns the scene node: copies share one node,
// and destroying a handle changes nothing on the host. Several members rewrite id_ itself rather
// than the scene: the constructors, get_local_container, get_current_object and the add_container
// calls. A handle used to walk or build the tree may therefore name a different container after
// such a call.
class CONTAINER : public BASE_OBJECT {
public:
    // This leaves id_ at BASE_OBJECT's KESTRA_NO_ID and makes no host call, so it costs nothing as
    // a member or array slot. Point it somewhere later with get_local_container or
    // get_current_object, and check valid() before handing it to the host.
    CONTAINER() = default;
    // null: -1 without asking the host; "#n": host object n; else by name.
    explicit CONTAINER(const char* name);
    // From a host object number.
    explicit CONTAINER(kestra_id id);

    // This returns a fresh handle by value and leaves this one as it was. In contrast,
    // get_local_container and get_current_object below overwrite id_ in place, losing whatever the
    // handle named before.
    static CONTAINER global(const char* name);
    // The container that holds the calling plug-in instance.
    void get_local_container() { id_ = _api__get_local_container(); }
    // The object the host is processing now.
    void get_current_object() { id_ = _api__get_objectid_from_current_object(); }

    // Outputs take the host's result: true when it is > 0, >= 0, always.
    bool find_sub_container_by_name(const char* name, CONTAINER& out) const;
    // Any host result of 0 or more counts as success here, while find_sub_container_by_name needs
    // more than 0. A host reply of exactly 0 therefore reads as found here but as not found there.
    bool get_sub_container_by_index(int32_t index, CONTAINER& out) const;
    // The result is true whatever the host replies, so the return value carries no information.
    // Only what lands in out reflects the host's answer.
    bool get_local_index(int32_t& out) const;
    // Copies up to max ids, or up to and including the first -1; max is at most
    // 1000. 1 on success, else the host's result.
    int32_t get_function_plugins(kestra_id* out, int32_t max) const;

    // Neighbour tests (directions 1 next, 2 previous, 3 first child, 4 parent).
    bool has_next() const { return _api__container_has_neighbour(id_, 1) != 0; }
    // Like has_next, each test asks the host anew and maps any nonzero reply to true. id_ is
    // passed as it stands, -1 included for an empty handle, and is never changed.
    bool has_prev() const { return _api__container_has_neighbour(id_, 2) != 0; }
    // True means at least a first child exists. To get every child in sibling order, pass this
    // handle's id() to childContainers in children.h.
    bool has_sub_container() const { return _api__container_has_neighbour(id_, 3) != 0; }
    // This only asks the host: id_ still names this container afterwards, so reaching the parent
    // takes a separate call.
    bool has_parent() const { return _api__container_has_neighbour(id_, 4) != 0; }

    // Adding containers: the host may overwrite the id; placement modes 2, 1, 3.
    auto add_container() { return _api__container_add(&id_, 2); }
    // This uses mode 1, where add_container uses 2. Because &id_ goes to the host, this handle may
    // name the new container once the call returns. Keep a copy first if the old container is
    // still needed.
    auto add_container_after() { return _api__container_add(&id_, 1); }
    // This uses mode 3. auto gives the host function's own return type, so callers get its raw
    // reply rather than a bool and must read it by the host's rules.
    auto add_container_down() { return _api__container_add(&id_, 3); }

    // Form N.
    KESTRA_FORM_N_FLAG(set_alpha_active, _api__container_set_alpha_active)
    KESTRA_FORM_N_FLAG(set_key_active, _api__container_set_key_active)
    KESTRA_FORM_N_FLAG(set_geometry_active, _api__container_set_geometry_active)
    KESTRA_FORM_N_FLAG(set_shader_active, _api__container_set_shader_active)
    KESTRA_FORM_N_RESULT(get_screen_bounds, _api__get_screen_bounds)
    // false without asking the host when out is null; else out takes the
    // host's byte result and the result is true.
    template <class... A>
    bool is_mouse_inside_container(bool* out, A... a) const {
        // A null out is the only way to get false, and it is checked before the host is called.
        // Past this point the host's reply is cut to its low byte before the zero test. A reply of
        // 1 sets *out to true, but a reply of 0x100 would set it to false.
        if (!out) return false;
        *out = uint8_t(_api__is_mouse_inside_container(id_, a...)) != 0;
        // True here only says *out was written. It is also true when the host answered 0, so the
        // answer itself is in *out.
        return true;
    }
    // This follows the same pattern as is_mouse_inside_container. The extra arguments a... go to
    // the host after id_ unchanged, without the bool-to-byte step that BASE_OBJECT::bytes applies
    // for the animation calls.
    template <class... A>
    bool is_container_on_top(bool* out, A... a) const {
        // Here too, false comes only from a null out and never from the host's reply.
        if (!out) return false;
        *out = uint8_t(_api__is_container_on_top(id_, a...)) != 0;
        // This returns true whether or not the container is on top. *out holds the host's reply,
        // narrowed to a byte and tested against zero.
        return true;
    }

    // Form V.
    KESTRA_FORM_V(local_pos_to_screen_pos, _api__container_local_pos_to_screen_pos)
    KESTRA_FORM_V(local_pos_to_world_pos, _api__container_local_pos_to_world_pos)
    KESTRA_FORM_V(world_pos_to_local_pos, _api__container_world_pos_to_local_pos)

    // Moves (M), members with a second handle (C), with an output handle (D),
    // and the plain forwarders (A). get_is_visible is bound at run time by the
    // modules that use it.
    KESTRA_FORM_M(next, _api__container_next)
    KESTRA_FORM_M(prev, _api__container_prev)
    KESTRA_FORM_M(level_up, _api__container_level_up)
    KESTRA_FORM_M(level_down, _api__container_level_down)
    KESTRA_FORM_M(level_up_2, _api__container_level_up_2)
    KESTRA_FORM_M(level_down_2, _api__container_level_down_2)
    KESTRA_FORM_C(move, _api__container_move)
    KESTRA_FORM_C(copy, _api__container_copy)
    KESTRA_FORM_C(copy_props, _api__container_copy_props)
    KESTRA_FORM_C(container_animation, _api__container_container_animation)
    KESTRA_FORM_C(set_position, _api__container_set_position)
    KESTRA_FORM_C(set_rotation, _api__container_set_rotation)
    KESTRA_FORM_C(set_scaling, _api__container_set_scaling)
    KESTRA_FORM_C(set_center, _api__container_set_center)
    KESTRA_FORM_C(set_alpha, _api__container_set_alpha)
    KESTRA_FORM_C(set_key, _api__container_set_key)
    KESTRA_FORM_C(set_material, _api__container_set_material)
    KESTRA_FORM_C(set_texture, _api__container_set_texture)
    KESTRA_FORM_C(set_geometry, _api__container_set_geometry)
    KESTRA_FORM_C(set_shader, _api__container_set_shader)
    KESTRA_FORM_C(set_viewport_tile, _api__container_set_viewport_tile)
    KESTRA_FORM_C(set_infotext, _api__container_set_infotext)
    KESTRA_FORM_C(set_georef, _api__container_set_georef)
    KESTRA_FORM_C(set_container_fx, _api__container_set_container_fx)
    KESTRA_FORM_C(create_texture_from_image_id, _api__container_create_texture_from_image_id)
    KESTRA_FORM_D(get_position, _api__container_get_position)
    KESTRA_FORM_D(get_rotation, _api__container_get_rotation)
    KESTRA_FORM_D(get_scaling, _api__container_get_scaling)
    KESTRA_FORM_D(get_center, _api__container_get_center)
    KESTRA_FORM_D(get_alpha, _api__container_get_alpha)
    KESTRA_FORM_D(get_key, _api__container_get_key)
    KESTRA_FORM_D(get_material, _api__container_get_material)
    KESTRA_FORM_D(get_texture, _api__container_get_texture)
    KESTRA_FORM_D(get_geometry, _api__container_get_geometry)
    KESTRA_FORM_D(get_function, _api__container_get_function)
    KESTRA_FORM_D(get_plugin_instance, _api__container_get_plugin_instance)
    KESTRA_FORM_D(get_script_plugin_instance, _api__container_get_script_plugin_instance)
    KESTRA_FORM_D(get_shader, _api__container_get_shader)
    KESTRA_FORM_D(get_viewport_tile, _api__container_get_viewport_tile)
    KESTRA_FORM_D(get_script_object, _api__container_get_script_object)
    KESTRA_FORM_A(set_active, _api__container_set_active)
    KESTRA_FORM_A(get_active, _api__container_get_active)
    // Bound at run time (soft_bound): 0 when the host lacks the function.
    int32_t get_is_visible(bool flag1, bool flag2, bool* visible) const;
    // Names set here are what the name constructor and find_sub_container_by_name search for. Per
    // its comment, that constructor reads a text of the form "#n" as object n rather than as a
    // name.
    KESTRA_FORM_A(set_name, _api__container_set_name)
    KESTRA_FORM_A(get_name, _api__container_get_name)
    KESTRA_FORM_A(set_exact_picking, _api__container_set_exact_picking)
    KESTRA_FORM_A(get_exact_picking, _api__container_get_exact_picking)
    KESTRA_FORM_A(is_vertex_in_bounding_box, _api__is_vertex_in_bounding_box)
    KESTRA_FORM_A(is_screen_point_in_bounding_box, _api__is_screen_point_in_bounding_box)
    KESTRA_FORM_A(get_uv_coordinates_of_screen_point, _api__container_get_uv_coordinates_of_screen_point)
    KESTRA_FORM_A(set_screen_position_ortho, _api__container_set_screen_position_ortho)
    KESTRA_FORM_A(get_screen_position_ortho, _api__container_get_screen_position_ortho)
    KESTRA_FORM_A(set_screen_size_ortho, _api__container_set_screen_size_ortho)
    KESTRA_FORM_A(get_screen_size_ortho, _api__container_get_screen_size_ortho)
    KESTRA_FORM_A(get_screen_position, _api__container_get_screen_position)
    KESTRA_FORM_A(set_center_position_locked, _api__container_set_center_position_locked)
    KESTRA_FORM_A(set_center_screen_position_locked, _api__container_set_center_screen_position_locked)
    KESTRA_FORM_A(set_center_screen_grid_position_locked, _api__container_set_center_screen_grid_position_locked)
    KESTRA_FORM_A(screen_pos_to_local_pos, _api__container_screen_pos_to_local_pos)
    KESTRA_FORM_A(screen_pos_to_local_plane_xy, _api__container_screen_pos_to_local_plane_xy)
    KESTRA_FORM_A(screen_pos_to_local_plane_xz, _api__container_screen_pos_to_local_plane_xz)
    KESTRA_FORM_A(screen_pos_to_local_plane_yz, _api__container_screen_pos_to_local_plane_yz)
    KESTRA_FORM_A(screen_offset_to_local_plane_xy_offset, _api__container_screen_offset_to_local_plane_xy_offset)
    KESTRA_FORM_A(screen_offset_to_local_plane_xz_offset, _api__container_screen_offset_to_local_plane_xz_offset)
    KESTRA_FORM_A(screen_offset_to_local_plane_yz_offset, _api__container_screen_offset_to_local_plane_yz_offset)
    KESTRA_FORM_A(screen_absolute_offset_to_local_plane_xy_offset,
                  _api__container_screen_absolute_offset_to_local_plane_xy_offset)
    KESTRA_FORM_A(screen_absolute_offset_to_local_plane_xz_offset,
                  _api__container_screen_absolute_offset_to_local_plane_xz_offset)
    KESTRA_FORM_A(screen_absolute_offset_to_local_plane_yz_offset,
                  _api__container_screen_absolute_offset_to_local_plane_yz_offset)
    KESTRA_FORM_A(screen_pos_to_local_grid, _api__container_screen_pos_to_local_grid)
    KESTRA_FORM_A(delete_container, _api__container_delete)  // "delete" is a C++ keyword
    KESTRA_FORM_A(delete_under, _api__container_delete_under)
    KESTRA_FORM_A(set_expert_active, _api__container_set_expert_active)
    KESTRA_FORM_A(set_mask_active, _api__container_set_mask_active)
    KESTRA_FORM_A(get_transform, _api__container_get_transform)
    KESTRA_FORM_A(get_projector, _api__container_get_projector)
    KESTRA_FORM_A(get_projection_target, _api__container_get_projection_target)
    KESTRA_FORM_A(get_expert, _api__container_get_expert)
    KESTRA_FORM_A(get_infotext, _api__container_get_infotext)
    KESTRA_FORM_A(get_mask, _api__container_get_mask)
    KESTRA_FORM_A(get_mask_target, _api__container_get_mask_target)
    KESTRA_FORM_A(get_clipper_target, _api__container_get_clipper_target)
    KESTRA_FORM_A(get_absolute_position, _api__container_get_absolute_position)
    KESTRA_FORM_A(get_absolute_rotation, _api__container_get_absolute_rotation)
    KESTRA_FORM_A(get_absolute_scaling, _api__container_get_absolute_scaling)
    KESTRA_FORM_A(set_open, _api__container_set_open)
    KESTRA_FORM_A(get_open, _api__container_get_open)
    KESTRA_FORM_A(get_bounding_box, _api__container_get_bounding_box)
    KESTRA_FORM_A(get_bounding_box_no_inactive_nodes, _api__container_get_bounding_box_no_inactive_nodes)
    KESTRA_FORM_A(set_bounding_box, _api__container_set_bounding_box)
    KESTRA_FORM_A(reset_bounding_box, _api__container_reset_bounding_box)
    KESTRA_FORM_A(create_material, _api__container_create_material)
    KESTRA_FORM_A(create_geometry, _api__container_create_geometry)
    KESTRA_FORM_A(create_key, _api__container_create_key)
    KESTRA_FORM_A(create_alpha, _api__container_create_alpha)
    KESTRA_FORM_A(create_texture, _api__container_create_texture)
    KESTRA_FORM_A(create_viewport_tile, _api__container_create_viewport_tile)
    KESTRA_FORM_A(create_projector, _api__container_create_projector)
    KESTRA_FORM_A(create_projection_target, _api__container_create_projection_target)
    KESTRA_FORM_A(create_expert, _api__container_create_expert)
    KESTRA_FORM_A(create_infotext, _api__container_create_infotext)
    KESTRA_FORM_A(delete_infotext, _api__container_delete_infotext)
    KESTRA_FORM_A(create_mask, _api__container_create_mask)
    KESTRA_FORM_A(create_mask_target, _api__container_create_mask_target)
    KESTRA_FORM_A(create_clipper_target, _api__container_create_clipper_target)
    KESTRA_FORM_A(create_function, _api__container_create_function)
    KESTRA_FORM_A(create_shader, _api__container_create_shader)
    KESTRA_FORM_A(delete_material, _api__container_delete_material)
    KESTRA_FORM_A(delete_geometry, _api__container_delete_geometry)
    KESTRA_FORM_A(delete_key, _api__container_delete_key)
    KESTRA_FORM_A(delete_alpha, _api__container_delete_alpha)
    KESTRA_FORM_A(delete_texture, _api__container_delete_texture)
    KESTRA_FORM_A(delete_viewport_tile, _api__container_delete_viewport_tile)
    KESTRA_FORM_A(delete_function, _api__container_delete_function)
    KESTRA_FORM_A(delete_shader, _api__container_delete_shader)
    KESTRA_FORM_A(delete_animation, _api__container_delete_animation)
    KESTRA_FORM_A(get_alpha_active, _api__container_get_alpha_active)
    KESTRA_FORM_A(get_key_active, _api__container_get_key_active)
    KESTRA_FORM_A(get_geometry_active, _api__container_get_geometry_active)
    KESTRA_FORM_A(get_shader_active, _api__container_get_shader_active)
    KESTRA_FORM_A(get_expert_active, _api__container_get_expert_active)
    KESTRA_FORM_A(get_mask_active, _api__container_get_mask_active)
    KESTRA_FORM_A(get_mask_target_active, _api__container_get_mask_target_active)
    KESTRA_FORM_A(get_clipper_target_active, _api__container_get_clipper_target_active)
    KESTRA_FORM_A(get_transformation_matrix, _api__container_get_transformation_matrix)
    KESTRA_FORM_A(set_transformation_matrix, _api__container_set_transformation_matrix)
    KESTRA_FORM_A(set_external_matrix, _api__container_set_external_matrix)
    KESTRA_FORM_A(get_inverse_matrix, _api__container_get_inverse_matrix)
    KESTRA_FORM_A(recompute_matrix, _api__container_recompute_matrix)
    KESTRA_FORM_A(geo_llz2rs, _api__container_geo_llz2rs)
    KESTRA_FORM_A(geo_llz2rsLocal, _api__container_geo_llz2rsLocal)
    KESTRA_FORM_A(geo_rs2llz, _api__container_geo_rs2llz)
    KESTRA_FORM_A(geo_rs2llzLocal, _api__container_geo_rs2llzLocal)
    KESTRA_FORM_A(geo_llz2rsNormalized, _api__container_geo_llz2rsNormalized)
    KESTRA_FORM_A(geo_rs2llzNormalized, _api__container_geo_rs2llzNormalized)
    KESTRA_FORM_A(geo_llz2rsModel, _api__container_geo_llz2rsModel)
    KESTRA_FORM_A(geo_rs2llzModel, _api__container_geo_rs2llzModel)
    KESTRA_FORM_A(is_geo_image, _api__container_is_geo_image)
    KESTRA_FORM_A(geo_get_bbox, _api__container_geo_get_bbox)
    KESTRA_FORM_A(get_georef, _api__container_get_georef)
    KESTRA_FORM_A(create_georef, _api__container_create_georef)
    KESTRA_FORM_A(delete_georef, _api__container_delete_georef)
    KESTRA_FORM_A(set_georef_active, _api__container_set_georef_active)
    KESTRA_FORM_A(get_georef_active, _api__container_get_georef_active)
    KESTRA_FORM_A(get_georefClosest, _api__container_get_georefClosest)
    KESTRA_FORM_A(get_rotations_order, _api__container_get_rotations_order)
    KESTRA_FORM_A(set_rotations_order, _api__container_set_rotations_order)
    KESTRA_FORM_A(set_draw_geometry_active, _api__container_set_draw_geometry_active)
    KESTRA_FORM_A(get_draw_geometry_active, _api__container_get_draw_geometry_active)
    KESTRA_FORM_A(get_edited, _api__container_get_edited)
    KESTRA_FORM_A(get_is_merged, _api__container_get_is_merged)
    KESTRA_FORM_A(get_is_merged_and_animated, _api__container_get_is_merged_and_animated)
    KESTRA_FORM_A(get_is_merged_and_controlled, _api__container_get_is_merged_and_controlled)
    KESTRA_FORM_A(get_director, _api__container_get_director)
    KESTRA_FORM_A(set_animation_offset, _api__container_set_animation_offset)
    KESTRA_FORM_A(set_force_transparency, _api__container_set_force_transparency)
    KESTRA_FORM_A(get_force_transparency, _api__container_get_force_transparency)
    KESTRA_FORM_A(set_reference_geometry, _api__container_set_reference_geometry)
    KESTRA_FORM_A(get_screen_point_to_geom_surface, _api__container_get_screen_point_to_geom_surface)
    KESTRA_FORM_A(set_show, _api__container_set_show)
    KESTRA_FORM_A(get_show, _api__container_get_show)
    KESTRA_FORM_A(render, _api__container_render)
    KESTRA_FORM_A(render_geometry, _api__container_render_geometry)
    KESTRA_FORM_A(set_force_calculate_matrix, _api__container_set_force_calculate_matrix)
    KESTRA_FORM_A(get_container_fx_active, _api__container_get_container_fx_active)
    KESTRA_FORM_A(get_container_fx, _api__container_get_container_fx)
    KESTRA_FORM_A(set_container_fx_active, _api__container_set_container_fx_active)
    KESTRA_FORM_A(create_container_fx, _api__container_create_container_fx)
    KESTRA_FORM_A(delete_container_fx, _api__container_delete_container_fx)
    KESTRA_FORM_A(get_uuid, _api__container_get_uuid)
    KESTRA_FORM_A(is_background_loading_geometry, _api__container_is_background_loading_geometry)
};
// This is the same guard as CAMERA's: CONTAINER must stay exactly one kestra_id with no virtual
// table. ARRAY<CONTAINER> copies bytes, and copy_ids writes host ids directly into its slots.
// ARRAY::resize fills new 4-byte slots with 0xFF bytes, so added CONTAINER slots read as -1, the
// empty handle.
static_assert(sizeof(CONTAINER) == 4, "a handle is one host id");
