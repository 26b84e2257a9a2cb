// Handles of the parts of a container: the four transformations, alpha and
// key functions, material and texture; images and the host's object pools.
#pragma once

#include <cstdio>
#include <type_traits>

#include "kestra/wrappers/base_object.h"
#include "kestra/wrappers/container.h"

// The three lookups every part class has: by name (the part of the first
// container of that name), of a container, and of the calling instance's
// container.
#define KESTRA_PART_LOOKUPS(Class, kind, code)                                                   \
    Class() = default;                                                                           \
    explicit Class(const char* name) { id_ = _api__get_objectid(name, kind, code); }             \
    explicit Class(const CONTAINER& c) { id_ = _api__get_objectid_from_id(c.id(), kind, code); } \
    void get_local() { id_ = _api__get_objectid_local(kind, code); }                             \
    static Class local() {                                                                       \
        Class h;                                                                                 \
        h.get_local();                                                                           \
        return h;                                                                                \
    }

// TRANSFORMATION_POSITION writes out the lookups that KESTRA_PART_LOOKUPS would give, but its
// container constructor calls the host's position-of-container function instead of
// _api__get_objectid_from_id. The name and local lookups still use the kind
// "TRANSFORMATION*POSITION" and the code 104.
class TRANSFORMATION_POSITION : public BASE_OBJECT {
public:
    TRANSFORMATION_POSITION() = default;
    // By name: the position part of the first container with that name, passing the same kind
    // string and code as get_local below.
    explicit TRANSFORMATION_POSITION(const char* name) {
        id_ = _api__get_objectid(name, "TRANSFORMATION*POSITION", 104);
    }
    // Of a container: the host's own position lookup.
    explicit TRANSFORMATION_POSITION(const CONTAINER& c) { id_ = _api_get_position_of_container(c.id()); }
    // get_local rebinds this handle in place. The static local() below builds a default handle,
    // calls get_local on it and returns it by value.
    void get_local() { id_ = _api__get_objectid_local("TRANSFORMATION*POSITION", 104); }
    static TRANSFORMATION_POSITION local() {
        TRANSFORMATION_POSITION h;
        h.get_local();
        return h;
    }
    // x, y, z through float pointers / as floats.
    KESTRA_FORM_A(get_position, _api__get_position)
    KESTRA_FORM_A(set_position, _api__set_position)
};

// Rotation, scaling and center differ only in the kind string and code that the macro passes to
// the three host lookups, and in which host getter and setter the forms wrap.
class TRANSFORMATION_ROTATION : public BASE_OBJECT {
public:
    KESTRA_PART_LOOKUPS(TRANSFORMATION_ROTATION, "TRANSFORMATION*ROTATION", 105)
    KESTRA_FORM_A(get_rotation, _api__get_rotation)
    KESTRA_FORM_A(set_rotation, _api__set_rotation)
};

class TRANSFORMATION_SCALING : public BASE_OBJECT {
public:
    KESTRA_PART_LOOKUPS(TRANSFORMATION_SCALING, "TRANSFORMATION*SCALING", 106)
    KESTRA_FORM_A(get_scaling, _api__get_scaling)
    KESTRA_FORM_A(set_scaling, _api__set_scaling)
};

class TRANSFORMATION_CENTER : public BASE_OBJECT {
public:
    KESTRA_PART_LOOKUPS(TRANSFORMATION_CENTER, "TRANSFORMATION*CENTER", 60)
    KESTRA_FORM_A(get_center, _api__get_center)
    KESTRA_FORM_A(set_center, _api__set_center)
};

// ALPHA gets its lookups from the shared macro. Its get_alpha and set_alpha are separate from
// KEY::get_alpha and MATERIAL::get_alpha, which call their own host functions.
class ALPHA : public BASE_OBJECT {
public:
    KESTRA_PART_LOOKUPS(ALPHA, "ALPHA", 54)
    KESTRA_FORM_A(get_alpha, _api__get_alpha)
    KESTRA_FORM_A(set_alpha, _api__set_alpha)
};

// Each KEY flag and value is a separate host setter and getter pair, one per line, all bound to
// the same id_.
class KEY : public BASE_OBJECT {
public:
    KESTRA_PART_LOOKUPS(KEY, "KEY", 71)
    KESTRA_FORM_A(set_use_rgb, _api__set_key_use_rgb)
    KESTRA_FORM_A(get_use_rgb, _api__get_key_use_rgb)
    KESTRA_FORM_A(set_use_key, _api__set_key_use_key)
    KESTRA_FORM_A(get_use_key, _api__get_key_use_key)
    KESTRA_FORM_A(set_automatic_alpha, _api__set_key_automatic_alpha)
    KESTRA_FORM_A(get_automatic_alpha, _api__get_key_automatic_alpha)
    KESTRA_FORM_A(set_alpha, _api__set_key_alpha)
    KESTRA_FORM_A(get_alpha, _api__get_key_alpha)
};

// MATERIAL adds get_current, which first asks the host for the object it is processing and then
// looks up that object's "MATERIAL" part with code 46.
class MATERIAL : public BASE_OBJECT {
public:
    KESTRA_PART_LOOKUPS(MATERIAL, "MATERIAL", 46)
    // The material of the object the host is processing.
    void get_current() { id_ = _api__get_objectid_from_id(_api__get_objectid_from_current_object(), "MATERIAL", 46); }
    // Colour words (see the host's material functions for their byte orders),
    // alpha in percent, shininess, enlighted.
    KESTRA_FORM_A(get_color, _api__get_material_color)
    KESTRA_FORM_A(set_color, _api__set_material_color)
    KESTRA_FORM_A(get_ambient, _api__get_material_ambient)
    KESTRA_FORM_A(set_ambient, _api__set_material_ambient)
    KESTRA_FORM_A(get_diffuse, _api__get_material_diffuse)
    KESTRA_FORM_A(set_diffuse, _api__set_material_diffuse)
    KESTRA_FORM_A(get_specular, _api__get_material_specular)
    KESTRA_FORM_A(set_specular, _api__set_material_specular)
    KESTRA_FORM_A(get_emission, _api__get_material_emission)
    KESTRA_FORM_A(set_emission, _api__set_material_emission)
    KESTRA_FORM_A(get_alpha, _api__get_material_alpha)
    KESTRA_FORM_A(set_alpha, _api__set_material_alpha)
    KESTRA_FORM_A(get_shininess, _api__get_material_shininess)
    KESTRA_FORM_A(set_shininess, _api__set_material_shininess)
    KESTRA_FORM_A(get_enlighted, _api__get_material_enlighted)
    KESTRA_FORM_A(set_enlighted, _api__set_material_enlighted)
};

class IMAGE;

// The record of TEXTURE::apply_image_ex_transformation: three parts, handed
// to the host third part first.
struct IMAGE_EX_TRANSFORMATION {
    // Each of the three parts is four floats, zero by default. A default-built record therefore
    // sends twelve zeros.
    float first[4] = {0, 0, 0, 0};
    float second[4] = {0, 0, 0, 0};
    float third[4] = {0, 0, 0, 0};
};

// IMAGE handles come from a name lookup, from a raw id, or from the static creators. The creators
// write the new id into an out handle only when the host's result is not negative.
class IMAGE : public BASE_OBJECT {
public:
    IMAGE() = default;
    // "IMAGE*<name>", a plain pool name or "BUILT_IN*<name>".
    explicit IMAGE(const char* name) { id_ = _api__get_image_objectid(name); }
    // Wraps an id the caller already has, without a host call.
    explicit IMAGE(kestra_id id) { id_ = id; }

    // The creators give false for a negative host result and leave out alone.
    template <class... A>
    static bool create_image(IMAGE& out, A... a) {
        // Every creator passes -1 as the host call's first argument and forwards the caller's
        // arguments unchanged after it. take() then turns the result into the bool and the id.
        return take(out, _api__create_image(-1, a...));
    }
    template <class... A>
    static bool create_image_from_file(IMAGE& out, A... a) {
        return take(out, _api__create_image_from_file(-1, a...));
    }
    template <class D, class... A>
    static bool create_image_from_memory(IMAGE& out, D data, uint64_t size, A... a) {
        // The 64-bit size is converted to int32_t before the host sees it. The data argument is
        // passed through as its own type.
        return take(out, _api__create_image_from_memory(-1, data, int32_t(size), a...));
    }
    template <class D>
    static bool create_compressed_image(IMAGE& out, int32_t a, int32_t b, int32_t c, int32_t d, D data) {
        // The four ints go to the host in the order given, followed by the data.
        return take(out, _api__create_compressed_image(-1, a, b, c, d, data));
    }
    template <class... A>
    auto copy_image(IMAGE& out, A... a) const {
        // Unlike the creators, copy_image does not check the sign. out always takes the result as
        // its id, and the raw result is returned to the caller.
        auto r = _api__copy_image(id_, a...);
        out.set_id(kestra_id(r));
        return r;
    }
    // Sends x, x + width, y, y + height.
    auto set_subtexload(int32_t x, int32_t y, int32_t width, int32_t height) const {
        // Converts a rectangle to edge coordinates. For x 10, y 20, width 100, height 50, the host
        // receives 10, 110, 20, 70.
        return _api__image_set_subtexload(id_, x, x + width, y, y + height);
    }
    // The first two numbers go to the host in swapped order.
    template <class T, class... A>
    auto image_geo_llz2rs(T first, T second, A... a) const {
        // Calling image_geo_llz2rs(a, b, rest) reaches the host as (id_, b, a, rest). Both numbers
        // must be of the same type T.
        return _api__image_geo_llz2rs(id_, second, first, a...);
    }
    template <class... A>
    uint8_t set_free_image_data_after_define(A... a) const {
        // The host's result is narrowed to one byte before it is returned.
        return uint8_t(_api__image_set_free_image_data_after_define(id_, a...));
    }

    KESTRA_FORM_A(reload, _api__image_reload)
    KESTRA_FORM_A(is_loaded, _api__image_is_loaded)
    KESTRA_FORM_A(close, _api__image_close)
    KESTRA_FORM_A(get_name, _api__get_image_name)
    KESTRA_FORM_A(get_size, _api__get_image_size)
    KESTRA_FORM_A(get_data, _api__get_image_data)
    KESTRA_FORM_A(set_pixel, _api__set_image_pixel)
    KESTRA_FORM_A(get_pixel, _api__get_image_pixel)
    KESTRA_FORM_A(get_format, _api__get_image_format)
    KESTRA_FORM_A(crop, _api__crop_image)
    KESTRA_FORM_A(scale, _api__scale_image)
    KESTRA_FORM_A(blur, _api__blur_image)
    KESTRA_FORM_A(flip, _api__flip_image)
    KESTRA_FORM_A(rebuild_texture, _api__rebuild_texture)
    KESTRA_FORM_A(get_texture_handle, _api__image_get_texture_handle)
    KESTRA_FORM_A(subtexload, _api__image_subtexload)
    KESTRA_FORM_A(subtexload_compressed, _api__image_subtexload_compressed)
    KESTRA_FORM_A(convert_to_compressed_image, _api__convert_to_compressed_image)
    KESTRA_FORM_A(set_format, _api__set_image_format)
    KESTRA_FORM_A(convert_to_image_format, _api__convert_to_image_format)
    KESTRA_FORM_A(set_size, _api__set_image_size)
    KESTRA_FORM_A(save, _api__save_image)
    KESTRA_FORM_A(geo_rs2llz, _api__image_geo_rs2llz)
    KESTRA_FORM_A(is_geo_data, _api__image_is_geo_data)
    KESTRA_FORM_A(geo_get_bbox, _api__image_geo_get_bbox)
    KESTRA_FORM_A(geo_kestra_custom_cmd, _api__image_geo_kestra_custom_cmd)
    KESTRA_FORM_A(create_georef, _api__image_create_georef)
    KESTRA_FORM_A(delete_georef, _api__image_delete_georef)
    KESTRA_FORM_A(set_must_update_external, _api__image_set_must_update_external)
    KESTRA_FORM_A(get_location, _api__get_image_location)
    KESTRA_FORM_D(get_georef, _api__image_get_georef)
    KESTRA_FORM_C(set_georef, _api__image_set_georef)
    KESTRA_FORM_B(delete_image, _api__image_delete_image)

private:
    template <class R>
    static bool take(IMAGE& out, R r) {
        // The result is widened to int64_t before the test, so any negative value counts as
        // failure. Zero and positive results count as success. On failure, out is left untouched.
        if (int64_t(r) < 0) return false;
        // For a result of 5, out's id becomes 5 and the creator returns true. For -1, it returns
        // false and out keeps its old id.
        out.set_id(kestra_id(r));
        return true;
    }
};

class TEXTURE : public BASE_OBJECT {
public:
    // TEXTURE's lookups use the kind "TEXTURE" and code 97. The get_current below resolves the
    // part of the object the host is processing, in the same way as MATERIAL::get_current.
    KESTRA_PART_LOOKUPS(TEXTURE, "TEXTURE", 97)
    void get_current() { id_ = _api__get_objectid_from_id(_api__get_objectid_from_current_object(), "TEXTURE", 97); }

    KESTRA_FORM_A(get_active, _api__get_texture_active)
    KESTRA_FORM_A(set_active, _api__set_texture_active)
    KESTRA_FORM_A(get_map_type, _api__get_texture_map_type)
    KESTRA_FORM_A(set_map_type, _api__set_texture_map_type)
    KESTRA_FORM_A(get_env_type, _api__get_texture_env_type)
    KESTRA_FORM_A(set_env_type, _api__set_texture_env_type)
    KESTRA_FORM_A(get_qual_type, _api__get_texture_qual_type)
    KESTRA_FORM_A(set_qual_type, _api__set_texture_qual_type)
    KESTRA_FORM_A(get_effect_type, _api__get_texture_effect_type)
    KESTRA_FORM_A(set_effect_type, _api__set_texture_effect_type)
    KESTRA_FORM_A(get_wrap_type, _api__get_texture_wrap_type)
    KESTRA_FORM_A(set_wrap_type, _api__set_texture_wrap_type)
    KESTRA_FORM_A(get_map_pos_x, _api__get_texture_map_pos_x)
    KESTRA_FORM_A(set_map_pos_x, _api__set_texture_map_pos_x)
    KESTRA_FORM_A(get_map_pos_y, _api__get_texture_map_pos_y)
    KESTRA_FORM_A(set_map_pos_y, _api__set_texture_map_pos_y)
    KESTRA_FORM_A(get_map_center_x, _api__get_texture_map_center_x)
    KESTRA_FORM_A(set_map_center_x, _api__set_texture_map_center_x)
    KESTRA_FORM_A(get_map_center_y, _api__get_texture_map_center_y)
    KESTRA_FORM_A(set_map_center_y, _api__set_texture_map_center_y)
    KESTRA_FORM_A(get_map_rot_x, _api__get_texture_map_rot_x)
    KESTRA_FORM_A(set_map_rot_x, _api__set_texture_map_rot_x)
    KESTRA_FORM_A(get_map_rot_y, _api__get_texture_map_rot_y)
    KESTRA_FORM_A(set_map_rot_y, _api__set_texture_map_rot_y)
    KESTRA_FORM_A(get_map_rot_z, _api__get_texture_map_rot_z)
    KESTRA_FORM_A(set_map_rot_z, _api__set_texture_map_rot_z)
    KESTRA_FORM_A(get_map_scale_x, _api__get_texture_map_scale_x)
    KESTRA_FORM_A(set_map_scale_x, _api__set_texture_map_scale_x)
    KESTRA_FORM_A(get_map_scale_y, _api__get_texture_map_scale_y)
    KESTRA_FORM_A(set_map_scale_y, _api__set_texture_map_scale_y)
    KESTRA_FORM_A(get_map_matrix, _api__get_texture_map_matrix)
    KESTRA_FORM_A(get_blend_value, _api__get_texture_blend_value)
    KESTRA_FORM_A(set_blend_value, _api__set_texture_blend_value)
    KESTRA_FORM_A(get_effect_value, _api__get_texture_effect_value)
    KESTRA_FORM_A(set_effect_value, _api__set_texture_effect_value)
    KESTRA_FORM_A(get_sharpen_value, _api__get_texture_sharpen_value)
    KESTRA_FORM_A(set_sharpen_value, _api__set_texture_sharpen_value)
    KESTRA_FORM_A(get_image_width, _api__get_texture_image_width)
    KESTRA_FORM_A(get_image_height, _api__get_texture_image_height)
    KESTRA_FORM_A(set_image_size, _api__set_texture_image_size)
    KESTRA_FORM_A(set_image_from_location, _api__set_texture_image_from_location)
    KESTRA_FORM_A(set_image2_from_location, _api__set_texture_image2_from_location)
    KESTRA_FORM_A(draw, _api__draw_texture)
    KESTRA_FORM_A(set_optimize, _api__texture_set_optimize)
    KESTRA_FORM_A(get_optimize, _api__texture_get_optimize)
    KESTRA_FORM_A(set_compression, _api__texture_set_compression)
    KESTRA_FORM_A(get_compression, _api__texture_get_compression)
    KESTRA_FORM_A(get_texture_handle, _api__get_texture_texture_handle)
    KESTRA_FORM_A(get_free_texture_unit, _api__get_free_texture_unit)
    KESTRA_FORM_A(set_force_no_mipmaps, _api__texture_set_force_no_mipmaps)
    KESTRA_FORM_A(get_force_no_mipmaps, _api__texture_get_force_no_mipmaps)
    KESTRA_FORM_C(set_image_from_image, _api__set_texture_image_from_image)
    KESTRA_FORM_C(set_image2_from_image, _api__set_texture_image2_from_image)
    KESTRA_FORM_D(get_image, _api__get_texture_image)
    KESTRA_FORM_D(get_image2, _api__get_texture_image2)

    template <class F, class... A>
    static auto create_texture(F first, const IMAGE& image, A... a) {
        // Static, so no texture handle is needed. The image handle is replaced by its id in the
        // second position, and the first and trailing arguments go through unchanged.
        return _api__texture_create_texture(first, image.id(), a...);
    }
    KESTRA_FORM_B(delete_texture, _api__texture_delete_texture)
    // The record's third, second and first parts, in that order.
    auto apply_image_ex_transformation(IMAGE_EX_TRANSFORMATION& t) const {
        // The record is taken by non-const reference, and its arrays decay to float pointers into
        // the caller's record. They are passed to the host in reverse field order: third, second,
        // first.
        return _api__texture_apply_image_ex_transformation(id_, t.third, t.second, t.first);
    }
};

class MATERIAL;
class GEOMETRY;

// A named host object pool ("Image", "Material", "Geometry") and one object
// of it: the object id (-1) and the pool kind (-1 when the name was not
// found). Calls on a pool of kind -1 give 0 or false without asking the host.
class POOL {
public:
    // A default pool has kind -1 and object KESTRA_NO_ID. Until get_pool finds a name, every
    // kind-checked call below returns 0 or false without reaching the host.
    POOL() = default;
    explicit POOL(const char* name) { get_pool(name); }

    // The host writes the pool kind straight into kind_. Its own return value is passed back, and
    // object_ is not touched.
    int32_t get_pool(const char* name) { return _api__pool_get_pool(name, &kind_); }
    kestra_id object_id() const { return object_; }
    int32_t kind() const { return kind_; }

    template <class... A>
    bool item_exist(const char* name, A... a) const {
        // A pool that was never found answers false here without calling the host.
        if (kind_ == -1) return false;
        // With no extra arguments, the host's third argument is nullptr. Otherwise the caller's
        // arguments fill it.
        if constexpr (sizeof...(A) == 0)
            return _api__pool_item_exist(kind_, name, nullptr) != 0;
        else
            return _api__pool_item_exist(kind_, name, a...) != 0;
    }
    template <class... A>
    static auto pool_exist(A... a) {
        // Static: the pool name or arguments go straight to the host, whatever this object's kind
        // is.
        return _api__pool_pool_exist(a...);
    }
    // The first argument is not passed: the host takes this pool instead.
    template <class X, class B, class C>
    int32_t create_item(X, B second, C third) {
        if (kind_ == -1) return 0;
        // raw() hands the host this object as a kestra_pool pointer, so the host sees this pool's
        // kind and object fields through it. The unnamed first argument is dropped.
        return _api__pool_create_item(kind_, raw(), second, third);
    }
    int32_t save(const char* name) const {
        if (kind_ == -1) return 0;
        // Saves under name whichever object this pool currently holds. That object is the one last
        // loaded by save_as or by a typed read.
        return _api__pool_save(kind_, name, object_);
    }
    int32_t save_as(const char* name, const char* new_name) {
        if (kind_ == -1) return 0;
        // This call loads the item called name into this pool's record through raw(), which
        // replaces object_. The call's own result is ignored, and object_ is then saved under
        // new_name.
        _api__pool_get_object(kind_, name, raw());
        return _api__pool_save(kind_, new_name, object_);
    }
    template <class... A>
    bool delete_item(const char* name, A... a) const {
        // A missing item, or an unfound pool, gives false before the delete. After the delete
        // call, true is returned without looking at the host's result.
        if (kind_ == -1 || !item_exist(name, a...)) return false;
        _api__pool_delete(kind_, name);
        return true;
    }

    // Typed reads (kinds 1 Image, 2 Material, 4 Geometry): the item's object.
    template <class H>
    bool get_image(const char* name, H* out) {
        // get_typed succeeds only when the pool's kind equals the requested kind. An Image pool
        // (kind 1) serves get_image, and get_material or get_geometry on it give false.
        return get_typed(1, name, out);
    }
    template <class H>
    bool get_material(const char* name, H* out) {
        return get_typed(2, name, out);
    }
    template <class H>
    bool get_geometry(const char* name, H* out) {
        return get_typed(4, name, out);
    }
    // Typed conversions: this pool's object as a handle of its kind.
    template <class H>
    bool as_image(H* out) const {
        // The conversions ask the host nothing. They copy the object this pool already holds into
        // out, and only when the kind matches.
        return as_typed(1, out);
    }
    template <class H>
    bool as_material(H* out) const {
        return as_typed(2, out);
    }
    template <class H>
    bool as_geometry(H* out) const {
        // On success, as_geometry also prints the object id, as an int32_t, to standard output.
        if (!as_typed(4, out)) return false;
        std::printf("objid in pool: %d\n", int32_t(object_));
        return true;
    }

private:
    // Reinterprets this object as the host's pool record. The static_assert after the class only
    // checks that the two sizes are equal.
    kestra_pool* raw() { return reinterpret_cast<kestra_pool*>(this); }
    template <class H>
    bool get_typed(int32_t kind, const char* name, H* out) {
        // Both a kind mismatch and a null out give false before any host call.
        if (kind_ != kind || !out) return false;
        // The item is checked first, with out's id pointer as the host's third argument. A missing
        // name therefore returns before the get call can overwrite this pool's object.
        if (!_api__pool_item_exist(kind_, name, out->id_ptr())) return false;
        // The host fills this pool's record through raw(). out then receives the object id that
        // was just loaded.
        _api__pool_get_object(kind_, name, raw());
        out->set_id(object_);
        return true;
    }
    template <class H>
    bool as_typed(int32_t kind, H* out) const {
        // The same kind and null checks as get_typed, but with no host call. out simply takes
        // object_.
        if (kind_ != kind || !out) return false;
        out->set_id(object_);
        return true;
    }

    // KESTRA_NO_ID until a save_as or typed read loads an object through raw().
    kestra_id object_ = KESTRA_NO_ID;
    // -1 means not found. Every member that checks the kind treats -1 as an empty pool.
    int32_t kind_ = -1;
};
// Guards the reinterpret_cast in raw(). Adding a field to POOL changes its size and stops the
// build here.
static_assert(sizeof(POOL) == sizeof(kestra_pool), "a pool has the host's layout");
