// The animation system: a stage per scene with named directors; channels of
// a director animate a container and hold keyframes. Getters write through
// their output pointers and return 1 (0 for no such object).
#pragma once
#include "kestra/api/types.h"

KESTRA_BEGIN_C

// The object itself when it exists (its animation object), else -1.
KESTRA_HOST_API kestra_id _api__get_valid_animobj_id(kestra_id object);
// The channels animating the object (a container, or the container of a
// part): *list is malloc'ed (free with _api__free_memory), null when none.
KESTRA_HOST_API int32_t _api__get_animation_channels_for_object_ex(kestra_id object, int32_t* count, kestra_id** list,
                                                                   int32_t flag);
KESTRA_HOST_API int32_t _api__get_number_of_animation_channels_for_object_ex(kestra_id object, ...);
KESTRA_HOST_API int32_t _api__is_animated(kestra_id object, ...);

// ---- stages and directors ----
KESTRA_HOST_API kestra_id _api__stage_get_local_id(void);  // the calling instance's scene's stage
KESTRA_HOST_API kestra_id _api__stage_find_director_by_name(kestra_id stage, const char* name);
// Moves over a stage's directors, which sit one level below it in the order
// they were made: the id becomes the neighbour and 1 is returned, or -1 and 0
// when there is none. level_down: a stage's first director; level_up: a
// director's stage; next and previous: the director's neighbours on its stage.
KESTRA_HOST_API int32_t _api__director_level_down(kestra_id* director);
KESTRA_HOST_API int32_t _api__director_level_up(kestra_id* director);
KESTRA_HOST_API int32_t _api__director_next(kestra_id* director);
KESTRA_HOST_API int32_t _api__director_previous(kestra_id* director);
// The director of the first channel that animates the container.
KESTRA_HOST_API kestra_id _api__get_director_for_container(kestra_id container);
KESTRA_HOST_API int32_t _api__director_start_animation(kestra_id director);      // from the start time
KESTRA_HOST_API int32_t _api__director_start_animation_rev(kestra_id director);  // from the end time
KESTRA_HOST_API int32_t _api__director_continue_animation(kestra_id director);
KESTRA_HOST_API int32_t _api__director_continue_animation_rev(kestra_id director);
KESTRA_HOST_API int32_t _api__director_stop_animation(kestra_id director, int32_t flag);
KESTRA_HOST_API int32_t _api__director_is_animation_running(kestra_id director);
KESTRA_HOST_API int32_t _api__director_set_time(kestra_id director, double time);
KESTRA_HOST_API int32_t _api__director_get_time(kestra_id director, double* out);
KESTRA_HOST_API int32_t _api__director_get_start_time(kestra_id director, double* out);
KESTRA_HOST_API int32_t _api__director_get_end_time(kestra_id director, double* out);
KESTRA_HOST_API int32_t _api__director_set_offset(kestra_id director, double offset);
KESTRA_HOST_API int32_t _api__director_get_offset(kestra_id director, double* out);
KESTRA_HOST_API const char* _api__director_get_name(kestra_id director);  // host-owned, "" for none
KESTRA_HOST_API int32_t _api__director_set_name(kestra_id director, const char* name);
KESTRA_HOST_API int32_t _api__director_get_animation_channels(kestra_id director, int32_t* count, kestra_id** list);
KESTRA_HOST_API int32_t _api__director_get_number_of_animation_channels(kestra_id director);

// ---- channels ----
// name: "$<keyframe name>" (or the plain name); the first keyframe in time order.
KESTRA_HOST_API int32_t _api__channel_search_keyframe(kestra_id channel, const char* name, kestra_id* out);
KESTRA_HOST_API int32_t _api__channel_get_keyframe(kestra_id channel, int32_t index, kestra_id* out);
KESTRA_HOST_API int32_t _api__channel_get_keyframes_num(kestra_id channel);
KESTRA_HOST_API const char* _api__channel_get_name(kestra_id channel);
KESTRA_HOST_API int32_t _api__channel_get_animation_container(kestra_id channel, kestra_id* out);

// ---- keyframes: 22 float, 23 int, 24 bool, 25/156 colour, 27/28/29/163 xyz;
// a typed get or set on a keyframe of another kind gives 0 ----
KESTRA_HOST_API int32_t _api__keyframe_base_get_type(kestra_id keyframe);  // 0 for none
KESTRA_HOST_API const char* _api__keyframe_base_get_name(kestra_id keyframe);
KESTRA_HOST_API int32_t _api__keyframe_base_set_name(kestra_id keyframe, const char* name);
KESTRA_HOST_API int32_t _api__keyframe_base_get_time(kestra_id keyframe, double* out);
KESTRA_HOST_API int32_t _api__keyframe_base_set_time(kestra_id keyframe, double time);
KESTRA_HOST_API int32_t _api__keyframe_base_get_channel(kestra_id keyframe, kestra_id* out);
KESTRA_HOST_API int32_t _api__keyframe_float_get(kestra_id keyframe, float* out);
KESTRA_HOST_API int32_t _api__keyframe_float_set(kestra_id keyframe, float value);
KESTRA_HOST_API int32_t _api__keyframe_int_get(kestra_id keyframe, int32_t* out);
KESTRA_HOST_API int32_t _api__keyframe_int_set(kestra_id keyframe, int32_t value);
KESTRA_HOST_API int32_t _api__keyframe_bool_get(kestra_id keyframe, uint8_t* out);
KESTRA_HOST_API int32_t _api__keyframe_bool_set(kestra_id keyframe, uint8_t value);
KESTRA_HOST_API int32_t _api__keyframe_color_get(kestra_id keyframe, float* r, float* g, float* b, float* a);
KESTRA_HOST_API int32_t _api__keyframe_color_set(kestra_id keyframe, float r, float g, float b, float a);
KESTRA_HOST_API int32_t _api__keyframe_xyz_get(kestra_id keyframe, float* x, float* y, float* z);
KESTRA_HOST_API int32_t _api__keyframe_xyz_set(kestra_id keyframe, float x, float y, float z);

KESTRA_END_C
