// Parts of a container (transformations, alpha, key, material, texture),
// images and the host's object pools. Getters write through their output
// pointers and return 1 (0 for no such object, outputs untouched); setters
// return 1 (0 for no such object).
#pragma once
#include "kestra/api/types.h"

KESTRA_BEGIN_C

// ---- transformations: every container has position, rotation (degrees
// about x, then y, then z), scaling and centre (the pivot) ----
KESTRA_HOST_API int32_t _api__get_position(kestra_id t, float* x, float* y, float* z);
KESTRA_HOST_API int32_t _api__set_position(kestra_id t, float x, float y, float z);
KESTRA_HOST_API int32_t _api__get_rotation(kestra_id t, float* x, float* y, float* z);
KESTRA_HOST_API int32_t _api__set_rotation(kestra_id t, float x, float y, float z);
KESTRA_HOST_API int32_t _api__get_scaling(kestra_id t, float* x, float* y, float* z);
KESTRA_HOST_API int32_t _api__set_scaling(kestra_id t, float x, float y, float z);
KESTRA_HOST_API int32_t _api__get_center(kestra_id t, float* x, float* y, float* z);
KESTRA_HOST_API int32_t _api__set_center(kestra_id t, float x, float y, float z);
KESTRA_HOST_API kestra_id _api_get_position_of_container(kestra_id container);
KESTRA_HOST_API int32_t _api__container_get_position(kestra_id container, kestra_id* out);
KESTRA_HOST_API int32_t _api__container_get_rotation(kestra_id container, kestra_id* out);
KESTRA_HOST_API int32_t _api__container_get_scaling(kestra_id container, kestra_id* out);
KESTRA_HOST_API int32_t _api__container_get_center(kestra_id container, kestra_id* out);
// Copy the values of another transformation of the same kind.
KESTRA_HOST_API int32_t _api__container_set_position(kestra_id container, kestra_id t);
KESTRA_HOST_API int32_t _api__container_set_rotation(kestra_id container, kestra_id t);
KESTRA_HOST_API int32_t _api__container_set_scaling(kestra_id container, kestra_id t);
KESTRA_HOST_API int32_t _api__container_set_center(kestra_id container, kestra_id t);
// The container's world matrix (column-major): the parents' world matrix x
// translate(position) x rotate z x rotate y x rotate x x scale x
// translate(-centre); and its inverse.
KESTRA_HOST_API int32_t _api__container_get_transformation_matrix(kestra_id container, float* matrix16);
KESTRA_HOST_API int32_t _api__container_get_inverse_matrix(kestra_id container, float* matrix16);
// The position point in world coordinates; rotations summed and scalings
// multiplied along the parents.
KESTRA_HOST_API int32_t _api__container_get_absolute_position(kestra_id container, float* x, float* y, float* z);
KESTRA_HOST_API int32_t _api__container_get_absolute_rotation(kestra_id container, float* x, float* y, float* z);
KESTRA_HOST_API int32_t _api__container_get_absolute_scaling(kestra_id container, float* x, float* y, float* z);
KESTRA_HOST_API int32_t _api__container_local_pos_to_world_pos(kestra_id container, const kestra_vertex* local,
                                                               kestra_vertex* world);
KESTRA_HOST_API int32_t _api__container_world_pos_to_local_pos(kestra_id container, const kestra_vertex* world,
                                                               kestra_vertex* local);

// A camera's position as a position transformation (made on first request);
// setting copies another position transformation's values into it.
KESTRA_HOST_API int32_t _api__get_camera_position(kestra_id camera, kestra_id* out);
KESTRA_HOST_API int32_t _api__set_camera_position(kestra_id camera, kestra_id t);

// ---- alpha and key functions: made with create, removed with delete ----
KESTRA_HOST_API int32_t _api__container_create_alpha(kestra_id container);
KESTRA_HOST_API int32_t _api__container_delete_alpha(kestra_id container);
KESTRA_HOST_API int32_t _api__container_get_alpha(kestra_id container, kestra_id* out);
KESTRA_HOST_API int32_t _api__container_set_alpha(kestra_id container, kestra_id alpha);  // copies the value
KESTRA_HOST_API int32_t _api__container_set_alpha_active(kestra_id container, int32_t active);
KESTRA_HOST_API int32_t _api__container_get_alpha_active(kestra_id container);
KESTRA_HOST_API int32_t _api__get_alpha(kestra_id alpha, float* value);  // percent
KESTRA_HOST_API int32_t _api__set_alpha(kestra_id alpha, float value);
KESTRA_HOST_API int32_t _api__container_create_key(kestra_id container);
KESTRA_HOST_API int32_t _api__container_delete_key(kestra_id container);
KESTRA_HOST_API int32_t _api__container_get_key(kestra_id container, kestra_id* out);
KESTRA_HOST_API int32_t _api__container_set_key_active(kestra_id container, int32_t active);
KESTRA_HOST_API int32_t _api__container_get_key_active(kestra_id container);
KESTRA_HOST_API int32_t _api__set_key_use_rgb(kestra_id key, int32_t on);
KESTRA_HOST_API int32_t _api__get_key_use_rgb(kestra_id key, int32_t* out);
KESTRA_HOST_API int32_t _api__set_key_use_key(kestra_id key, int32_t on);
KESTRA_HOST_API int32_t _api__get_key_use_key(kestra_id key, int32_t* out);
KESTRA_HOST_API int32_t _api__set_key_automatic_alpha(kestra_id key, int32_t on);
KESTRA_HOST_API int32_t _api__get_key_automatic_alpha(kestra_id key, int32_t* out);
KESTRA_HOST_API int32_t _api__set_key_alpha(kestra_id key, float value);
KESTRA_HOST_API int32_t _api__get_key_alpha(kestra_id key, float* out);

// ---- materials ----
// name: "MATERIAL*<pool item>" or a plain name; the values of a "Material"
// pool item of that name are copied. An existing material is renamed.
KESTRA_HOST_API int32_t _api__container_create_material(kestra_id container, const char* name, int32_t flag);
KESTRA_HOST_API int32_t _api__container_delete_material(kestra_id container);
KESTRA_HOST_API int32_t _api__container_get_material(kestra_id container, kestra_id* out);
KESTRA_HOST_API int32_t _api__container_set_material(kestra_id container, kestra_id material);  // copies
// Colour words: ambient, diffuse, specular, emission with bytes (from the
// lowest) alpha, blue, green, red; "color" is the diffuse colour with the
// bytes red, green, blue, alpha. Alpha in percent.
KESTRA_HOST_API int32_t _api__get_material_color(kestra_id material, uint32_t* out);
KESTRA_HOST_API int32_t _api__set_material_color(kestra_id material, uint32_t word);
KESTRA_HOST_API int32_t _api__get_material_ambient(kestra_id material, uint32_t* out);
KESTRA_HOST_API int32_t _api__set_material_ambient(kestra_id material, uint32_t word);
KESTRA_HOST_API int32_t _api__get_material_diffuse(kestra_id material, uint32_t* out);
KESTRA_HOST_API int32_t _api__set_material_diffuse(kestra_id material, uint32_t word);
KESTRA_HOST_API int32_t _api__get_material_specular(kestra_id material, uint32_t* out);
KESTRA_HOST_API int32_t _api__set_material_specular(kestra_id material, uint32_t word);
KESTRA_HOST_API int32_t _api__get_material_emission(kestra_id material, uint32_t* out);
KESTRA_HOST_API int32_t _api__set_material_emission(kestra_id material, uint32_t word);
KESTRA_HOST_API int32_t _api__get_material_alpha(kestra_id material, float* out);
KESTRA_HOST_API int32_t _api__set_material_alpha(kestra_id material, float value);
KESTRA_HOST_API int32_t _api__get_material_shininess(kestra_id material, float* out);
KESTRA_HOST_API int32_t _api__set_material_shininess(kestra_id material, float value);
KESTRA_HOST_API int32_t _api__get_material_enlighted(kestra_id material, int32_t* out);
KESTRA_HOST_API int32_t _api__set_material_enlighted(kestra_id material, int32_t on);

// ---- textures ----
// location as for _api__set_texture_image_from_location (may be null: none).
KESTRA_HOST_API int32_t _api__container_create_texture(kestra_id container, const char* location);
KESTRA_HOST_API int32_t _api__container_create_texture_from_image_id(kestra_id container, kestra_id image);
KESTRA_HOST_API int32_t _api__container_delete_texture(kestra_id container);
KESTRA_HOST_API int32_t _api__container_get_texture(kestra_id container, kestra_id* out);
// "IMAGE*<name>": the "Image" pool item of that name (blanks as given);
// "BUILT_IN*<name>": the built-in image of that name (made on first use).
// The location is kept; an unknown pool image leaves the texture without an
// image and gives 0.
KESTRA_HOST_API int32_t _api__set_texture_image_from_location(kestra_id texture, const char* location, int32_t flag);
KESTRA_HOST_API int32_t _api__set_texture_image2_from_location(kestra_id texture, const char* location, int32_t flag);
KESTRA_HOST_API int32_t _api__set_texture_image_from_image(kestra_id texture, kestra_id image);
KESTRA_HOST_API int32_t _api__set_texture_image2_from_image(kestra_id texture, kestra_id image);
KESTRA_HOST_API int32_t _api__get_texture_image(kestra_id texture, kestra_id* out);
KESTRA_HOST_API int32_t _api__get_texture_image2(kestra_id texture, kestra_id* out);
KESTRA_HOST_API int32_t _api__get_texture_image_width(kestra_id texture, int32_t* out);
KESTRA_HOST_API int32_t _api__get_texture_image_height(kestra_id texture, int32_t* out);
KESTRA_HOST_API int32_t _api__set_texture_image_size(kestra_id texture, int32_t width, int32_t height);
KESTRA_HOST_API int32_t _api__draw_texture(kestra_id texture, float scale, float bias_s, float bias_t);
#define KESTRA_TEXTURE_INT(field)                                                       \
    KESTRA_HOST_API int32_t _api__get_texture_##field(kestra_id texture, int32_t* out); \
    KESTRA_HOST_API int32_t _api__set_texture_##field(kestra_id texture, int32_t value);
#define KESTRA_TEXTURE_FLOAT(field)                                                   \
    KESTRA_HOST_API int32_t _api__get_texture_##field(kestra_id texture, float* out); \
    KESTRA_HOST_API int32_t _api__set_texture_##field(kestra_id texture, float value);
KESTRA_TEXTURE_INT(active)
KESTRA_TEXTURE_INT(map_type)
KESTRA_TEXTURE_INT(env_type)
KESTRA_TEXTURE_INT(qual_type)
KESTRA_TEXTURE_INT(effect_type)
KESTRA_TEXTURE_INT(wrap_type)
KESTRA_TEXTURE_FLOAT(map_pos_x)
KESTRA_TEXTURE_FLOAT(map_pos_y)
KESTRA_TEXTURE_FLOAT(map_center_x)
KESTRA_TEXTURE_FLOAT(map_center_y)
KESTRA_TEXTURE_FLOAT(map_rot_x)
KESTRA_TEXTURE_FLOAT(map_rot_y)
KESTRA_TEXTURE_FLOAT(map_rot_z)
KESTRA_TEXTURE_FLOAT(map_scale_x)
KESTRA_TEXTURE_FLOAT(map_scale_y)
KESTRA_TEXTURE_FLOAT(blend_value)
KESTRA_TEXTURE_FLOAT(effect_value)
KESTRA_TEXTURE_FLOAT(sharpen_value)
#undef KESTRA_TEXTURE_INT
#undef KESTRA_TEXTURE_FLOAT
KESTRA_HOST_API int32_t _api__texture_set_optimize(kestra_id texture, int32_t on);
KESTRA_HOST_API int32_t _api__texture_get_optimize(kestra_id texture, int32_t* out);
KESTRA_HOST_API int32_t _api__texture_set_compression(kestra_id texture, int32_t on);
KESTRA_HOST_API int32_t _api__texture_get_compression(kestra_id texture, int32_t* out);
KESTRA_HOST_API int32_t _api__texture_set_force_no_mipmaps(kestra_id texture, int32_t on);
KESTRA_HOST_API int32_t _api__texture_get_force_no_mipmaps(kestra_id texture, int32_t* out);

// ---- images ----
// By name: "IMAGE*<name>" or the plain name of an "Image" pool item, or
// "BUILT_IN*<name>" of a built-in image already in use; -1 when none.
KESTRA_HOST_API kestra_id _api__get_image_objectid(const char* name);
// Host-owned texts ("" for none).
KESTRA_HOST_API const char* _api__get_image_name(kestra_id image);
KESTRA_HOST_API const char* _api__get_image_location(kestra_id image);
KESTRA_HOST_API int32_t _api__get_image_size(kestra_id image, int32_t* width, int32_t* height);
// The pixel bytes (host-owned, valid while the image exists).
KESTRA_HOST_API int32_t _api__get_image_data(kestra_id image, const uint8_t** data);
KESTRA_HOST_API int32_t _api__get_image_format(kestra_id image, int32_t* format);
KESTRA_HOST_API int32_t _api__image_is_loaded(kestra_id image);
// Recorded only: the region to load again (x0, x1, y0, y1) and a geographic
// conversion (its first two numbers).
KESTRA_HOST_API int32_t _api__image_set_subtexload(kestra_id image, int32_t x0, int32_t x1, int32_t y0, int32_t y1);
KESTRA_HOST_API int32_t _api__image_geo_llz2rs(kestra_id image, double first, double second, ...);

// ---- the host's object pools: "Image" (kind 1), "Material" (2),
// "Geometry" (4) ----
typedef struct kestra_pool {
    kestra_id object;
    int32_t kind;
} kestra_pool;
// *kind := the pool's kind; 0 and *kind untouched for an unknown name.
KESTRA_HOST_API int32_t _api__pool_get_pool(const char* name, int32_t* kind);
KESTRA_HOST_API int32_t _api__pool_pool_exist(const char* name);
// 1 when the pool holds an item of that name; *object (optional) its id.
KESTRA_HOST_API int32_t _api__pool_item_exist(int32_t kind, const char* name, kestra_id* object);
// pool->object := the item's object id (-1 when missing).
KESTRA_HOST_API int32_t _api__pool_get_object(int32_t kind, const char* name, kestra_pool* pool);
// Keeps the object under the name in the pool.
KESTRA_HOST_API int32_t _api__pool_save(int32_t kind, const char* name, kestra_id object, ...);
KESTRA_HOST_API int32_t _api__pool_delete(int32_t kind, const char* name);

KESTRA_END_C
