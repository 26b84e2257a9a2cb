// The animation system: directors of the stage, channels, keyframes and the
// curve handles of keyframes.
#pragma once

#include "kestra/wrappers/base_object.h"
#include "kestra/wrappers/container.h"

class CHANNEL;

class DIRECTOR : public BASE_OBJECT {
public:
    DIRECTOR() = default;
    // The director that animates the container.
    explicit DIRECTOR(const CONTAINER& c) { id_ = _api__get_director_for_container(c.id()); }
    // By name on the calling instance's stage.
    explicit DIRECTOR(const char* name) { id_ = _api__stage_find_director_by_name(_api__stage_get_local_id(), name); }

    KESTRA_FORM_M(next, _api__director_next)
    KESTRA_FORM_M(previous, _api__director_previous)
    KESTRA_FORM_M(level_up, _api__director_level_up)
    KESTRA_FORM_M(level_down, _api__director_level_down)
    KESTRA_FORM_C(move, _api__director_move)
    KESTRA_FORM_C(copy, _api__director_copy)
    KESTRA_FORM_C(delete_channel, _api__director_delete_channel)

    // The flag is always 1.
    auto stop_animation() const { return _api__director_stop_animation(id_, 1); }

    // The array is emptied, then holds the host's channel ids: 1; else 0 and
    // an empty array.
    template <class H>
    int32_t get_animation_channels(ARRAY<H>& out) const {
        // Both channel getters go through channels() and differ only in which host query fills the
        // id list. For example, a director whose query fails returns 0 and leaves the array empty.
        return channels(out, _api__director_get_animation_channels);
    }
    template <class H>
    int32_t get_action_channels(ARRAY<H>& out) const {
        return channels(out, _api__director_get_action_channels);
    }

    KESTRA_FORM_A(get_stage, _api__director_get_stage)
    KESTRA_FORM_A(set_name, _api__director_set_name)
    KESTRA_FORM_A(get_name, _api__director_get_name)
    KESTRA_FORM_A(set_local_offset, _api__director_set_local_offset)
    KESTRA_FORM_A(get_local_offset, _api__director_get_local_offset)
    KESTRA_FORM_A(get_total_offset, _api__director_get_total_offset)
    KESTRA_FORM_A(get_start_time, _api__director_get_start_time)
    KESTRA_FORM_A(get_end_time, _api__director_get_end_time)
    KESTRA_FORM_A(addDirector, _api__director_addDirector)
    KESTRA_FORM_A(is_animation_running, _api__director_is_animation_running)
    KESTRA_FORM_A(start_animation, _api__director_start_animation)
    KESTRA_FORM_A(start_animation_rev, _api__director_start_animation_rev)
    KESTRA_FORM_A(continue_animation, _api__director_continue_animation)
    KESTRA_FORM_A(continue_animation_rev, _api__director_continue_animation_rev)
    KESTRA_FORM_A(set_time, _api__director_set_time)
    KESTRA_FORM_A(get_time, _api__director_get_time)
    KESTRA_FORM_A(get_offset, _api__director_get_offset)
    KESTRA_FORM_A(set_offset, _api__director_set_offset)
    KESTRA_FORM_A(get_number_of_animation_channels, _api__director_get_number_of_animation_channels)
    KESTRA_FORM_A(get_number_of_action_channels, _api__director_get_number_of_action_channels)
    KESTRA_FORM_A(get_event_channel, _api__director_get_event_channel)
    KESTRA_FORM_A(delete_director, _api__director_delete)  // "delete" is a C++ keyword

private:
    // F is called as fn(id_, &count, &list) and must return nonzero on success. The template lets
    // it take any host function with that shape.
    template <class H, class F>
    int32_t channels(ARRAY<H>& out, F fn) const {
        // Cleared first, so the array is empty on every path: a failing query returns below
        // without touching it.
        out.clear();
        // count starts at 0 and list at null. Only a successful fn call reaches copy_ids, so these
        // start values are never used as real results.
        int32_t count = 0;
        kestra_id* list = nullptr;
        // A zero result from the host ends the call here with 0, and out stays empty.
        if (!fn(id_, &count, &list)) return 0;
        // Hands the host's list and its count to copy_ids, which fills out with the ids; the
        // result is then 1 whatever count is, so a successful query with no channels also returns
        // 1.
        copy_ids(out, list, count);
        return 1;
    }
};

// Declared ahead because KEYFRAME::get_handle takes a KEYFRAME_HANDLE by reference before that
// class is defined. The get_handle bodies follow the handle class, where the type is complete.
class KEYFRAME_HANDLE;

// A keyframe handle holding one host id in id_. It is built from an id a channel hands back, such
// as the one search_keyframe writes through its output pointer.
class KEYFRAME : public BASE_OBJECT {
public:
    KEYFRAME() = default;
    // explicit, so a bare kestra_id never turns into a KEYFRAME by implicit conversion.
    explicit KEYFRAME(kestra_id id) { id_ = id; }

    // The host type code (22 float, 23 int, 24 bool, 25/156 colour,
    // 27/28/29/163 xyz).
    KESTRA_FORM_A(get_type, _api__keyframe_base_get_type)
    KESTRA_FORM_A(get_name, _api__keyframe_base_get_name)
    KESTRA_FORM_A(set_name, _api__keyframe_base_set_name)
    KESTRA_FORM_A(get_time, _api__keyframe_base_get_time)
    KESTRA_FORM_A(set_time, _api__keyframe_base_set_time)
    KESTRA_FORM_A(get_channel, _api__keyframe_base_get_channel)
    KESTRA_FORM_A(clear, _api__keyframe_base_clear)
    KESTRA_FORM_A(float_get, _api__keyframe_float_get)
    KESTRA_FORM_A(float_set, _api__keyframe_float_set)
    KESTRA_FORM_A(bool_get, _api__keyframe_bool_get)
    KESTRA_FORM_A(bool_set, _api__keyframe_bool_set)
    KESTRA_FORM_A(int_get, _api__keyframe_int_get)
    KESTRA_FORM_A(int_set, _api__keyframe_int_set)
    KESTRA_FORM_A(push_button_get_direction, _api__keyframe_push_button_get_direction)
    KESTRA_FORM_A(push_button_set_direction, _api__keyframe_push_button_set_direction)
    KESTRA_FORM_A(event_get_value, _api__keyframe_event_get_value)
    KESTRA_FORM_A(event_set_value, _api__keyframe_event_set_value)
    KESTRA_FORM_A(event_get_direction, _api__keyframe_event_get_direction)
    KESTRA_FORM_A(event_set_direction, _api__keyframe_event_set_direction)
    KESTRA_FORM_A(event_get_duration_in_secs, _api__keyframe_event_get_duration_in_secs)
    KESTRA_FORM_A(event_set_duration_in_secs, _api__keyframe_event_set_duration_in_secs)
    KESTRA_FORM_A(color_get, _api__keyframe_color_get)
    KESTRA_FORM_A(color_set, _api__keyframe_color_set)
    KESTRA_FORM_A(xyz_get, _api__keyframe_xyz_get)
    KESTRA_FORM_A(xyz_set, _api__keyframe_xyz_set)
    KESTRA_FORM_A(set_locked, _api__keyframe_set_locked)
    KESTRA_FORM_A(get_locked, _api__keyframe_get_locked)

    // out := (this keyframe, handle number); whether the handle is valid.
    bool get_handle(KEYFRAME_HANDLE& out) const;
    // Always overwrites out, then reports validity. Validity depends only on the keyframe id, so
    // any handle number passes as long as the keyframe exists.
    bool get_handle(int32_t number, KEYFRAME_HANDLE& out) const;
};

// One curve handle of a keyframe: the keyframe id (-1) and a handle number.
class KEYFRAME_HANDLE {
public:
    // A default handle holds KESTRA_NO_ID and number 0, the same pair the two-argument constructor
    // would make from those values.
    KEYFRAME_HANDLE() = default;
    KEYFRAME_HANDLE(kestra_id keyframe, int32_t number) : keyframe_(keyframe), number_(number) {}
    kestra_id keyframe_id() const { return keyframe_; }
    int32_t number() const { return number_; }
    // Asks the host about keyframe_ alone; number_ takes no part in the check.
    bool valid() const { return _api__object_valid(keyframe_) != 0; }

// Each generated member is a template that passes keyframe_ and number_ first, then the caller's
// arguments in order. Its return type is whatever the host function returns. For example,
// get_left_angle(x) calls the host as (keyframe_, number_, x). The macro is undefined right after
// use so the name stays local to this class.
#define KESTRA_HANDLE_MEMBER(method, fn)     \
    template <class... A>                    \
    auto method(A... a) const {              \
        return fn(keyframe_, number_, a...); \
    }
    // Left and right sides each have their own get/set pair; lock mode has a single pair for the
    // whole handle.
    KESTRA_HANDLE_MEMBER(get_left_angle, _api__keyframe_handle_get_left_angle)
    KESTRA_HANDLE_MEMBER(set_left_angle, _api__keyframe_handle_set_left_angle)
    KESTRA_HANDLE_MEMBER(get_right_angle, _api__keyframe_handle_get_right_angle)
    KESTRA_HANDLE_MEMBER(set_right_angle, _api__keyframe_handle_set_right_angle)
    KESTRA_HANDLE_MEMBER(get_left_weight, _api__keyframe_handle_get_left_weight)
    KESTRA_HANDLE_MEMBER(set_left_weight, _api__keyframe_handle_set_left_weight)
    KESTRA_HANDLE_MEMBER(get_right_weight, _api__keyframe_handle_get_right_weight)
    KESTRA_HANDLE_MEMBER(set_right_weight, _api__keyframe_handle_set_right_weight)
    KESTRA_HANDLE_MEMBER(get_left_mode, _api__keyframe_handle_get_left_mode)
    KESTRA_HANDLE_MEMBER(set_left_mode, _api__keyframe_handle_set_left_mode)
    KESTRA_HANDLE_MEMBER(get_right_mode, _api__keyframe_handle_get_right_mode)
    KESTRA_HANDLE_MEMBER(set_right_mode, _api__keyframe_handle_set_right_mode)
    KESTRA_HANDLE_MEMBER(get_lock_mode, _api__keyframe_handle_get_lock_mode)
    KESTRA_HANDLE_MEMBER(set_lock_mode, _api__keyframe_handle_set_lock_mode)
#undef KESTRA_HANDLE_MEMBER

private:
    // KESTRA_NO_ID until a keyframe is given, so a default handle names no keyframe.
    kestra_id keyframe_ = KESTRA_NO_ID;
    // 0 is also the number the one-argument get_handle uses.
    int32_t number_ = 0;
};

// The first handle, number 0.
inline bool KEYFRAME::get_handle(KEYFRAME_HANDLE& out) const { return get_handle(0, out); }
// out takes (id_, number) even when the result is false, so callers must check the result before
// using out.
inline bool KEYFRAME::get_handle(int32_t number, KEYFRAME_HANDLE& out) const {
    out = KEYFRAME_HANDLE(id_, number);
    return out.valid();
}

// A channel handle holding one host id in id_. Keyframes are found through it by index or by name,
// and its container is reached through get_animation_container.
class CHANNEL : public BASE_OBJECT {
public:
    CHANNEL() = default;
    // explicit for the same reason as KEYFRAME: no implicit conversion from a raw id.
    explicit CHANNEL(kestra_id id) { id_ = id; }

    KESTRA_FORM_A(get_swing, _api__channel_get_swing)
    KESTRA_FORM_A(set_swing, _api__channel_set_swing)
    KESTRA_FORM_A(get_loop, _api__channel_get_loop)
    KESTRA_FORM_A(set_loop, _api__channel_set_loop)
    KESTRA_FORM_A(get_loop_counter, _api__channel_get_loop_counter)
    KESTRA_FORM_A(set_loop_counter, _api__channel_set_loop_counter)
    KESTRA_FORM_A(get_start, _api__channel_get_start)
    KESTRA_FORM_A(get_end, _api__channel_get_end)
    KESTRA_FORM_A(move_keyframe, _api__channel_move_keyframe)
    KESTRA_FORM_A(scale_keyframe, _api__channel_scale_keyframe)
    // "$" + name; the keyframe id through the output pointer.
    KESTRA_FORM_A(search_keyframe, _api__channel_search_keyframe)
    KESTRA_FORM_A(get_keyframe, _api__channel_get_keyframe)
    KESTRA_FORM_A(get_keyframes_num, _api__channel_get_keyframes_num)
    KESTRA_FORM_A(get_name, _api__channel_get_name)
    KESTRA_FORM_A(get_min, _api__channel_get_min)
    KESTRA_FORM_A(get_max, _api__channel_get_max)
    KESTRA_FORM_A(create_keyframe, _api__channel_create_keyframe)
    KESTRA_FORM_A(clear, _api__channel_clear)
    KESTRA_FORM_A(get_build_count, _api__channel_get_build_count)
    KESTRA_FORM_A(float_get_frame_by_time, _api__channel_float_get_frame_by_time)
    KESTRA_FORM_A(bool_get_value_by_time, _api__channel_bool_get_value_by_time)
    KESTRA_FORM_A(int_get_value_by_time, _api__channel_int_get_value_by_time)
    KESTRA_FORM_A(xyz_get_value_by_time, _api__channel_xyz_get_value_by_time)
    KESTRA_FORM_A(convert_stage_time_to_channel_time, _api__convert_stage_time_to_channel_time)
    KESTRA_FORM_A(convert_channel_time_to_stage_time, _api__convert_channel_time_to_stage_time)
    KESTRA_FORM_A(pos_set_dummy_animation, _api__channel_pos_set_dummy_animation)
    KESTRA_FORM_A(pos_get_closed, _api__channel_pos_get_closed)
    KESTRA_FORM_A(pos_set_closed, _api__channel_pos_set_closed)
    KESTRA_FORM_A(pos_get_total_path_length, _api__channel_pos_get_total_path_length)
    KESTRA_FORM_A(pos_get_value_and_direction_by_time, _api__channel_pos_get_value_and_direction_by_time)
    KESTRA_FORM_A(pos_get_frame_by_time, _api__channel_pos_get_frame_by_time)
    KESTRA_FORM_A(pos_set_calculate_direction, _api__channel_pos_set_calculate_direction)
    KESTRA_FORM_A(pos_get_calculate_direction, _api__channel_pos_get_calculate_direction)
    KESTRA_FORM_A(pos_get_last_direction, _api__channel_pos_get_last_direction)
    KESTRA_FORM_A(pos_get_direction_by_time, _api__channel_pos_get_direction_by_time)
    KESTRA_FORM_A(pos_set_all_key_frames_locked, _api__channel_pos_set_all_key_frames_locked)
    KESTRA_FORM_C(delete_keyframe, _api__channel_delete_keyframe)

    // On success out takes the container and the result is whether it is
    // valid; false otherwise (out untouched).
    bool get_animation_container(CONTAINER& out) const {
        // Starts at KESTRA_NO_ID, but that value is read only after the host reports success.
        kestra_id c = KESTRA_NO_ID;
        // On host failure out is left as it was.
        if (!_api__channel_get_animation_container(id_, &c)) return false;
        // out is replaced before the check, so on a false result from the check out already holds
        // the invalid container.
        out = CONTAINER(c);
        return out.valid();
    }
};
// The three wrappers must stay exactly one 4-byte host id. Adding a data member or a virtual
// function to them or to BASE_OBJECT fails this check at compile time. KEYFRAME_HANDLE is not
// covered, since it holds an id and a number.
static_assert(sizeof(CHANNEL) == 4 && sizeof(DIRECTOR) == 4 && sizeof(KEYFRAME) == 4, "handles are one host id");
