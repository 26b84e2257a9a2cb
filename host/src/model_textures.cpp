// Textures of a container: the image (from a location or an image object),
// map position, rotation and scale, and the other texture values.
#include <cstring>
#include <string>

#include "host_state.h"
#include "image_state.h"
#include "kestra/host_api.h"
#include "parts_state.h"
#include "surface_state.h"

using namespace kestra::host;

namespace {

// Turns a null text into "(null)" so the "%s" record format never receives a null pointer.
const char* safe(const char* s) { return s ? s : "(null)"; }

// Texture part for an id; every caller treats a null result as an unknown texture and returns 0.
TexturePart* texture(Id id) { return find_in(surface_state().textures, id); }

ImageRecord* image(Id id) { return find_in(image_state().images, id); }

// Shared body of the two location setters; `second` picks image2/location2 instead of
// image/location. The location is stored even when image_at finds no image, so the result only
// reports whether an image was found: "a.png" with no matching image leaves location "a.png",
// image kNone and returns 0. A null location is stored as an empty string.
int32_t set_image(const char* call, kestra_id t, const char* location, bool second) {
    state().record(call, "%d,%s", int32_t(t), safe(location));
    TexturePart* tx = texture(t);
    if (!tx) return 0;
    std::string loc = location ? location : "";
    Id img = image_at(loc);
    (second ? tx->location2 : tx->location) = loc;
    (second ? tx->image2 : tx->image) = img;
    state().changed(t);
    return img != kNone ? 1 : 0;
}

// Both the texture and the image must exist; the image's own location is copied along with its id
// so the pair stays consistent with what set_image would store.
int32_t set_from_image(const char* call, kestra_id t, kestra_id img, bool second) {
    state().record(call, "%d,%d", int32_t(t), int32_t(img));
    TexturePart* tx = texture(t);
    ImageRecord* im = image(img);
    if (!tx || !im) return 0;
    (second ? tx->image2 : tx->image) = img;
    (second ? tx->location2 : tx->location) = im->location;
    state().changed(t);
    return 1;
}

// Fails not only for an unset slot but also when the stored id no longer names an image record, so
// a stale id is never handed out; out is written only on success and may be null.
int32_t get_image(const char* call, kestra_id t, kestra_id* out, bool second) {
    state().record(call, "%d", int32_t(t));
    TexturePart* tx = texture(t);
    if (!tx) return 0;
    Id img = second ? tx->image2 : tx->image;
    if (img == kNone || !image(img)) return 0;
    if (out) *out = img;
    return 1;
}

}  // namespace

extern "C" {

// make_part yields kNone when the part cannot be made. A missing or empty location still returns 1
// with an empty texture, and unlike set_image a location that matches no image also returns 1.
// Only a non-empty location marks the container changed.
int32_t _api__container_create_texture(kestra_id c, const char* location) {
    state().record("_api__container_create_texture", "%d,%s", int32_t(c), safe(location));
    Id t = make_part(c, kClassTexture);
    if (t == kNone) return 0;
    if (location && *location) {
        TexturePart& tx = surface_state().textures[t];
        tx.location = location;
        tx.image = image_at(location);
        state().changed(c);
    }
    return 1;
}

// The image is checked before make_part so an unknown image never leaves a new, empty texture on
// the container.
int32_t _api__container_create_texture_from_image_id(kestra_id c, kestra_id img) {
    state().record("_api__container_create_texture_from_image_id", "%d,%d", int32_t(c), int32_t(img));
    ImageRecord* im = image(img);
    if (!im) return 0;
    Id t = make_part(c, kClassTexture);
    if (t == kNone) return 0;
    surface_state().textures[t].image = img;
    surface_state().textures[t].location = im->location;
    state().changed(c);
    return 1;
}

// Returns 0 when the container has no parts or no texture, so deleting twice fails the second
// time.
int32_t _api__container_delete_texture(kestra_id c) {
    state().record("_api__container_delete_texture", "%d", int32_t(c));
    ContainerParts* p = parts_of(c);
    if (!p || p->texture == kNone) return 0;
    drop_part(c, kClassTexture);
    return 1;
}

// Returns the texture part id itself; out is optional.
int32_t _api__container_get_texture(kestra_id c, kestra_id* out) {
    state().record("_api__container_get_texture", "%d", int32_t(c));
    ContainerParts* p = parts_of(c);
    if (!p || p->texture == kNone) return 0;
    if (out) *out = p->texture;
    return 1;
}

// The trailing int32_t is accepted and ignored, as in the image2 variant below.
int32_t _api__set_texture_image_from_location(kestra_id t, const char* location, int32_t) {
    return set_image("_api__set_texture_image_from_location", t, location, false);
}
int32_t _api__set_texture_image2_from_location(kestra_id t, const char* location, int32_t) {
    return set_image("_api__set_texture_image2_from_location", t, location, true);
}
int32_t _api__set_texture_image_from_image(kestra_id t, kestra_id img) {
    return set_from_image("_api__set_texture_image_from_image", t, img, false);
}
int32_t _api__set_texture_image2_from_image(kestra_id t, kestra_id img) {
    return set_from_image("_api__set_texture_image2_from_image", t, img, true);
}
int32_t _api__get_texture_image(kestra_id t, kestra_id* out) {
    return get_image("_api__get_texture_image", t, out, false);
}
int32_t _api__get_texture_image2(kestra_id t, kestra_id* out) {
    return get_image("_api__get_texture_image2", t, out, true);
}

// An explicit size set by _api__set_texture_image_size wins; 0 means unset and falls back to the
// image's own width, then 0 when there is no image. Example: image 256 wide, size {0,0} gives 256;
// after setting 128x64 it gives 128. Succeeds even without an image.
int32_t _api__get_texture_image_width(kestra_id t, int32_t* out) {
    state().record("_api__get_texture_image_width", "%d", int32_t(t));
    TexturePart* tx = texture(t);
    if (!tx) return 0;
    ImageRecord* im = image(tx->image);
    if (out) *out = tx->image_size[0] ? tx->image_size[0] : im ? im->width : 0;
    return 1;
}
int32_t _api__get_texture_image_height(kestra_id t, int32_t* out) {
    state().record("_api__get_texture_image_height", "%d", int32_t(t));
    TexturePart* tx = texture(t);
    if (!tx) return 0;
    ImageRecord* im = image(tx->image);
    if (out) *out = tx->image_size[1] ? tx->image_size[1] : im ? im->height : 0;
    return 1;
}
// No range check; setting an axis back to 0 restores the image's own size for it in the getters
// above.
int32_t _api__set_texture_image_size(kestra_id t, int32_t width, int32_t height) {
    state().record("_api__set_texture_image_size", "%d,%d,%d", int32_t(t), width, height);
    TexturePart* tx = texture(t);
    if (!tx) return 0;
    tx->image_size[0] = width;
    tx->image_size[1] = height;
    state().changed(t);
    return 1;
}
// Keeps the last scale and biases and counts the calls instead of drawing; it does not mark the
// texture changed.
int32_t _api__draw_texture(kestra_id t, float scale, float bias_s, float bias_t) {
    state().record("_api__draw_texture", "%d,%g,%g,%g", int32_t(t), double(scale), double(bias_s), double(bias_t));
    TexturePart* tx = texture(t);
    if (!tx) return 0;
    tx->draw[0] = scale;
    tx->draw[1] = bias_s;
    tx->draw[2] = bias_t;
    ++tx->draws;
    return 1;
}

// Makes a getter and setter pair per field. `cast` widens the value for the record's varargs
// (float to double for "%g"); only the setter marks the texture changed.
#define KESTRA_TEXTURE_FIELD(name, type, fmt, cast, member)                         \
    int32_t _api__get_texture_##name(kestra_id t, type* out) {                      \
        state().record("_api__get_texture_" #name, "%d", int32_t(t));               \
        TexturePart* tx = texture(t);                                               \
        if (!tx) return 0;                                                          \
        if (out) *out = tx->member;                                                 \
        return 1;                                                                   \
    }                                                                               \
    int32_t _api__set_texture_##name(kestra_id t, type v) {                         \
        state().record("_api__set_texture_" #name, "%d," fmt, int32_t(t), cast(v)); \
        TexturePart* tx = texture(t);                                               \
        if (!tx) return 0;                                                          \
        tx->member = v;                                                             \
        state().changed(t);                                                         \
        return 1;                                                                   \
    }
// Integer kinds first, then the float map values; each map_* name reaches one element of its
// member array.
KESTRA_TEXTURE_FIELD(active, int32_t, "%d", int32_t, active)
KESTRA_TEXTURE_FIELD(map_type, int32_t, "%d", int32_t, map_type)
KESTRA_TEXTURE_FIELD(env_type, int32_t, "%d", int32_t, env_type)
KESTRA_TEXTURE_FIELD(qual_type, int32_t, "%d", int32_t, qual_type)
KESTRA_TEXTURE_FIELD(effect_type, int32_t, "%d", int32_t, effect_type)
KESTRA_TEXTURE_FIELD(wrap_type, int32_t, "%d", int32_t, wrap_type)
KESTRA_TEXTURE_FIELD(map_pos_x, float, "%g", double, map_pos[0])
KESTRA_TEXTURE_FIELD(map_pos_y, float, "%g", double, map_pos[1])
KESTRA_TEXTURE_FIELD(map_center_x, float, "%g", double, map_center[0])
KESTRA_TEXTURE_FIELD(map_center_y, float, "%g", double, map_center[1])
KESTRA_TEXTURE_FIELD(map_rot_x, float, "%g", double, map_rot[0])
KESTRA_TEXTURE_FIELD(map_rot_y, float, "%g", double, map_rot[1])
KESTRA_TEXTURE_FIELD(map_rot_z, float, "%g", double, map_rot[2])
KESTRA_TEXTURE_FIELD(map_scale_x, float, "%g", double, map_scale[0])
KESTRA_TEXTURE_FIELD(map_scale_y, float, "%g", double, map_scale[1])
KESTRA_TEXTURE_FIELD(blend_value, float, "%g", double, blend)
KESTRA_TEXTURE_FIELD(effect_value, float, "%g", double, effect)
KESTRA_TEXTURE_FIELD(sharpen_value, float, "%g", double, sharpen)
#undef KESTRA_TEXTURE_FIELD

#define KESTRA_TEXTURE_FLAG(name, member)                                    \
    int32_t _api__texture_set_##name(kestra_id t, int32_t on) {              \
        state().record("_api__texture_set_" #name, "%d,%d", int32_t(t), on); \
        TexturePart* tx = texture(t);                                        \
        if (!tx) return 0;                                                   \
        tx->member = on;                                                     \
        state().changed(t);                                                  \
        return 1;                                                            \
    }                                                                        \
    int32_t _api__texture_get_##name(kestra_id t, int32_t* out) {            \
        state().record("_api__texture_get_" #name, "%d", int32_t(t));        \
        TexturePart* tx = texture(t);                                        \
        if (!tx) return 0;                                                   \
        if (out) *out = tx->member;                                          \
        return 1;                                                            \
    }
KESTRA_TEXTURE_FLAG(optimize, optimize)
KESTRA_TEXTURE_FLAG(compression, compression)
KESTRA_TEXTURE_FLAG(force_no_mipmaps, force_no_mipmaps)
#undef KESTRA_TEXTURE_FLAG

}  // extern "C"
