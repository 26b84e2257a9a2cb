// HOST (host-wide services) and CONTEXT (the render context): statics.
#pragma once

#include "kestra/wrappers/base_object.h"

// Only declared here, because get_trace and get_trace_by_index take TRACE by reference; its
// definition, a uint32_t trace id where 0 means none, is not needed for these declarations.
class TRACE;

// Holds no id and no state: every member is static, so each call goes straight to a host function
// and nothing is remembered between calls. Scene handles reach the host only through their id().
class HOST {
public:
    // The one text interface to the host: one call is one command. The answer
    // is host-owned and valid until the next command; non-zero is success.
    // Also the command function handed to the library's expression execution.
    static int32_t send_command(const char* command, const char** answer) {
        // Nothing is tested or copied here: command and the answer cell reach the host as given,
        // and the host's result comes back unchanged. A caller that needs the answer after issuing
        // another command, including one issued during expression execution, must copy the text
        // first.
        return _api__kestra_send_command(command, answer);
    }

    // Output := the host's result; true when it is greater than 0.
    static bool get_global_shared_script_memory(kestra_id& out);
    // Same contract as the global variant. Out takes the host's result even when it is 0 or
    // negative, so a false return still overwrites out rather than leaving it as it was.
    static bool get_distributed_shared_script_memory(kestra_id& out);

    // With a scene handle's id as third argument, or -999 there.
    template <class A, class B>
    static auto set_scene_by_id(A a, B b, const BASE_OBJECT& scene) {
        // The first two arguments are template parameters passed through unchanged. Any handle
        // derived from BASE_OBJECT binds to scene, and only its id() is sent as the third
        // argument.
        return _api__tamber_set_scene_by_id(a, b, scene.id());
    }
    // Chosen by overload resolution when only two arguments are given. A call with a handle as
    // third argument picks the overload above instead.
    template <class A, class B>
    static auto set_scene_by_id(A a, B b) {
        // Fills the scene slot with -999, so set_scene_by_id(x, y) reaches the host as (x, y,
        // -999).
        return _api__tamber_set_scene_by_id(a, b, -999);
    }
    // Sends only the scene handle's id and returns whatever the host returns, deduced by auto. Any
    // BASE_OBJECT-derived handle is accepted.
    static auto unload_scene_by_id(const BASE_OBJECT& scene) { return _api__tamber_unload_scene_by_id(scene.id()); }

    // True and out := a TRACE of that id when the host says the trace is valid;
    // otherwise false and out untouched.
    static bool get_trace(uint32_t trace_id, TRACE& out);
    // Output id preset to 0; on success out := a TRACE of it.
    static bool get_trace_by_index(int32_t index, TRACE& out);

    // Every method below is a form B static: the call's arguments go to the named host function as
    // given, nothing is checked, and the host's result is returned. The argument list and meaning
    // of each therefore come from the host function itself. HOST::get_trace_count takes no handle,
    // unlike PLUGIN_INSTANCE::get_trace_count, which passes the instance id first.
    // HOST::get_window_size and CONTEXT::get_window_size forward to two different host functions.
    KESTRA_FORM_B(get_computer_type, _api__tamber_get_computer_type)
    KESTRA_FORM_B(get_gpu_device, _api__kestra_get_gpu_device)
    KESTRA_FORM_B(get_number_of_gpus, _api__kestra_get_number_of_gpus)
    KESTRA_FORM_B(get_is_on_air, _api__kestra_get_is_on_air)
    KESTRA_FORM_B(get_is_nle, _api__tamber_get_is_nle)
    KESTRA_FORM_B(get_is_post_recording, _api__kestra_get_is_post_recording)
    KESTRA_FORM_B(get_audio_mix_post, _api__kestra_get_audio_mix_post)
    KESTRA_FORM_B(get_post_supports_audio, _api__kestra_get_post_supports_audio)
    KESTRA_FORM_B(get_post_current_time, _api__kestra_get_post_current_time)
    KESTRA_FORM_B(get_current_timecode, _api__kestra_get_current_timecode)
    KESTRA_FORM_B(get_post_timecode, _api__kestra_get_post_timecode)
    KESTRA_FORM_B(send_answer, _api__kestra_send_answer)
    KESTRA_FORM_B(send_error, _api__kestra_send_error)
    KESTRA_FORM_B(get_sysid, _api__kestra_get_sysid)
    KESTRA_FORM_B(get_refreshrate, _api__kestra_get_refreshrate)
    KESTRA_FORM_B(get_retrace_counter, _api__kestra_get_retrace_counter)
    KESTRA_FORM_B(get_output_field_dominance, _api__kestra_get_output_field_dominance)
    KESTRA_FORM_B(get_output_interlaced, _api__kestra_get_output_interlaced)
    KESTRA_FORM_B(get_output_format, _api__kestra_get_output_format)
    KESTRA_FORM_B(get_camera_stereo_mode, _api__kestra_get_camera_stereo_mode)
    KESTRA_FORM_B(query_mouse_pos, _api__kestra_query_mouse_pos)
    KESTRA_FORM_B(get_window_size, _api__kestra_get_window_size)
    KESTRA_FORM_B(get_output_to_render_ratio, _api__kestra_get_output_to_render_ratio)
    KESTRA_FORM_B(get_elapsed_time, _api__kestra_get_elapsed_time)
    KESTRA_FORM_B(get_post_window_size, _api__kestra_get_post_window_size)
    KESTRA_FORM_B(set_window_cursor, _api__kestra_set_window_cursor)
    KESTRA_FORM_B(is_importable_picture, _api__kestra_is_importable_picture)
    KESTRA_FORM_B(import_image, _api__kestra_import_image)
    KESTRA_FORM_B(done_import_image, _api__kestra_done_import_image)
    KESTRA_FORM_B(get_aspect, _api__kestra_get_aspect)
    KESTRA_FORM_B(get_out_renderer_size, _api__kestra_get_out_renderer_size)
    KESTRA_FORM_B(get_out_renderer_buffer_size, _api__kestra_get_out_renderer_buffer_size)
    KESTRA_FORM_B(get_panasonic_video_data, _api__kestra_get_panasonic_video_data)
    KESTRA_FORM_B(get_font_encoding, _api__global_get_font_encoding)
    KESTRA_FORM_B(get_filename_of_pool_object, _api__get_filename_of_pool_object)
    KESTRA_FORM_B(get_path_of_pool_object, _api__get_path_of_pool_object)
    KESTRA_FORM_B(get_filename_of_uuid, _api__get_filename_of_uuid)
    KESTRA_FORM_B(get_path_of_uuid, _api__get_path_of_uuid)
    KESTRA_FORM_B(config_convert_path, _api__kestra_config_convert_path)
    KESTRA_FORM_B(is_feature_enabled, _api__kestra_is_feature_enabled)
    KESTRA_FORM_B(load_scene, _api__tamber_load_scene)
    KESTRA_FORM_B(get_scene, _api__tamber_get_scene)
    KESTRA_FORM_B(set_scene, _api__tamber_set_scene)
    KESTRA_FORM_B(unload_scene, _api__tamber_unload_scene)
    KESTRA_FORM_B(set_show_object_bounding_box, _api__tamber_set_show_object_bounding_box)
    KESTRA_FORM_B(get_show_object_bounding_box, _api__tamber_get_show_object_bounding_box)
    KESTRA_FORM_B(get_mapserver_parameters, _api__kestra_get_mapserver_parameters)
    KESTRA_FORM_B(set_mapserver_parameters, _api__kestra_set_mapserver_parameters)
    KESTRA_FORM_B(get_temporary_files_path, _api__kestra_get_temporary_files_path)
    KESTRA_FORM_B(send_feedback_command, _api__kestra_send_feedback_command)
    KESTRA_FORM_B(get_command_number, _api__kestra_get_command_number)
    KESTRA_FORM_B(hit_test, _api__kestra_hit_test)
    KESTRA_FORM_B(send_attribution_list, _api__kestra_send_attribution_list)
    KESTRA_FORM_B(get_trace_count, _api__kestra_get_trace_count)
    KESTRA_FORM_B(get_background_loading_level, _api__kestra_get_background_loading_level)
};

// Queries of the render context's state, all form B statics with no handle or id. Each get_ method
// forwards its arguments to the host function of the same suffix and returns its result.
class CONTEXT {
public:
    // The wrapper never calls valid before the other queries. Each get_ method below reaches the
    // host whatever valid would report, so any check is left to the caller.
    KESTRA_FORM_B(valid, _api__context_valid)
    KESTRA_FORM_B(multisampled, _api__context_multisampled)
    KESTRA_FORM_B(get_GL_BLEND, _api__context_get_GL_BLEND)
    KESTRA_FORM_B(get_GL_DEPTH_TEST, _api__context_get_GL_DEPTH_TEST)
    KESTRA_FORM_B(get_GL_CULL_FACE, _api__context_get_GL_CULL_FACE)
    KESTRA_FORM_B(get_GL_NORMALIZE, _api__context_get_GL_NORMALIZE)
    KESTRA_FORM_B(get_GL_ALPHA_TEST, _api__context_get_GL_ALPHA_TEST)
    KESTRA_FORM_B(get_GL_LINE_STIPPLE, _api__context_get_GL_LINE_STIPPLE)
    KESTRA_FORM_B(get_GL_LINE_SMOOTH, _api__context_get_GL_LINE_SMOOTH)
    KESTRA_FORM_B(get_GL_LOGIC_OP, _api__context_get_GL_LOGIC_OP)
    KESTRA_FORM_B(get_GL_STENCIL_TEST, _api__context_get_GL_STENCIL_TEST)
    KESTRA_FORM_B(get_GL_CLIP_PLANES, _api__context_get_GL_CLIP_PLANES)
    KESTRA_FORM_B(get_GL_CLIP_PLANE0, _api__context_get_GL_CLIP_PLANE0)
    KESTRA_FORM_B(get_GL_CLIP_PLANE1, _api__context_get_GL_CLIP_PLANE1)
    KESTRA_FORM_B(get_GL_CLIP_PLANE2, _api__context_get_GL_CLIP_PLANE2)
    KESTRA_FORM_B(get_GL_CLIP_PLANE3, _api__context_get_GL_CLIP_PLANE3)
    KESTRA_FORM_B(get_GL_CLIP_PLANE4, _api__context_get_GL_CLIP_PLANE4)
    KESTRA_FORM_B(get_GL_CLIP_PLANE5, _api__context_get_GL_CLIP_PLANE5)
    KESTRA_FORM_B(get_GL_LIGHTING, _api__context_get_GL_LIGHTING)
    KESTRA_FORM_B(get_GL_LIGHT_MODEL_TWO_SIDE, _api__context_get_GL_LIGHT_MODEL_TWO_SIDE)
    KESTRA_FORM_B(get_GL_LIGHT_MODEL_LOCAL_VIEWER, _api__context_get_GL_LIGHT_MODEL_LOCAL_VIEWER)
    KESTRA_FORM_B(get_GL_LIGHTS, _api__context_get_GL_LIGHTS)
    KESTRA_FORM_B(get_GL_LIGHT0, _api__context_get_GL_LIGHT0)
    KESTRA_FORM_B(get_GL_LIGHT1, _api__context_get_GL_LIGHT1)
    KESTRA_FORM_B(get_GL_LIGHT2, _api__context_get_GL_LIGHT2)
    KESTRA_FORM_B(get_GL_LIGHT3, _api__context_get_GL_LIGHT3)
    KESTRA_FORM_B(get_GL_LIGHT4, _api__context_get_GL_LIGHT4)
    KESTRA_FORM_B(get_GL_LIGHT5, _api__context_get_GL_LIGHT5)
    KESTRA_FORM_B(get_GL_LIGHT6, _api__context_get_GL_LIGHT6)
    KESTRA_FORM_B(get_GL_LIGHT7, _api__context_get_GL_LIGHT7)
    KESTRA_FORM_B(get_GL_POLYGON_MODE, _api__context_get_GL_POLYGON_MODE)
    KESTRA_FORM_B(get_GL_FRONT_FACE, _api__context_get_GL_FRONT_FACE)
    KESTRA_FORM_B(get_GL_DEPTH_MASK, _api__context_get_GL_DEPTH_MASK)
    KESTRA_FORM_B(get_GL_DEPTH_FUNC, _api__context_get_GL_DEPTH_FUNC)
    KESTRA_FORM_B(get_GL_BLEND_SFACTOR, _api__context_get_GL_BLEND_SFACTOR)
    KESTRA_FORM_B(get_GL_BLEND_DFACTOR, _api__context_get_GL_BLEND_DFACTOR)
    KESTRA_FORM_B(get_GL_BLEND_EQUATION, _api__context_get_GL_BLEND_EQUATION)
    KESTRA_FORM_B(get_GL_SHADE_MODEL, _api__context_get_GL_SHADE_MODEL)
    KESTRA_FORM_B(get_GL_LINE_WIDTH, _api__context_get_GL_LINE_WIDTH)
    KESTRA_FORM_B(get_GL_TEXTURE_ENABLED, _api__context_get_GL_TEXTURE_ENABLED)
    KESTRA_FORM_B(get_GL_TEXTURE_ENVIRONMENT, _api__context_get_GL_TEXTURE_ENVIRONMENT)
    KESTRA_FORM_B(get_GL_TEXTURE_TARGET, _api__context_get_GL_TEXTURE_TARGET)
    KESTRA_FORM_B(get_GL_TEXTURE_COMPONENTS, _api__context_get_GL_TEXTURE_COMPONENTS)
    KESTRA_FORM_B(get_GL_TEXTURE_FORMAT, _api__context_get_GL_TEXTURE_FORMAT)
    KESTRA_FORM_B(get_GL_TEXTURE_COORD_GEN, _api__context_get_GL_TEXTURE_COORD_GEN)
    KESTRA_FORM_B(get_GL_TEXTURE_TYPE, _api__context_get_GL_TEXTURE_TYPE)
    KESTRA_FORM_B(get_GL_TEXTURE_COMPRESSION, _api__context_get_GL_TEXTURE_COMPRESSION)
    KESTRA_FORM_B(get_GL_TEXTURE_QUALITY, _api__context_get_GL_TEXTURE_QUALITY)
    KESTRA_FORM_B(get_GL_TEXTURE_SIZE, _api__context_get_GL_TEXTURE_SIZE)
    KESTRA_FORM_B(get_GL_TEXTURE_IMAGE, _api__context_get_GL_TEXTURE_IMAGE)
    KESTRA_FORM_B(get_material_ambient, _api__context_get_material_ambient)
    KESTRA_FORM_B(get_material_diffuse, _api__context_get_material_diffuse)
    KESTRA_FORM_B(get_material_specular, _api__context_get_material_specular)
    KESTRA_FORM_B(get_material_emission, _api__context_get_material_emission)
    KESTRA_FORM_B(get_material_shininess, _api__context_get_material_shininess)
    KESTRA_FORM_B(get_material_alpha, _api__context_get_material_alpha)
    KESTRA_FORM_B(get_viewport, _api__context_get_viewport)
    KESTRA_FORM_B(get_window_size, _api__context_get_window_size)
};
