// Textures, images and the host's object pools ("Image", "Material",
// "Geometry").
#include <cstring>

#include "host_state.h"
#include "kestra/host_api.h"
#include "parts_state.h"

namespace kestra::host {

Id new_image(const std::string& name, const std::string& location) {
    Id id = state().new_id(ObjectKind::Other, kClassImage);
    ImageRecord img;
    img.id = id;
    img.name = name;
    img.location = location;
    parts().images[id] = img;
    return id;
}

int32_t pool_kind(const std::string& name) {
    if (name == "Image") return kPoolImage;
    if (name == "Material") return kPoolMaterial;
    if (name == "Geometry") return kPoolGeometry;
    return -1;
}

const char* pool_name(int32_t kind) {
    switch (kind) {
        case kPoolImage:
            return "Image";
        case kPoolMaterial:
            return "Material";
        case kPoolGeometry:
            return "Geometry";
        default:
            return nullptr;
    }
}

}  // namespace kestra::host

using namespace kestra::host;

namespace {

const char* safe(const char* s) { return s ? s : "(null)"; }

const std::string kImagePrefix = "IMAGE*";
const std::string kBuiltInPrefix = "BUILT_IN*";

bool starts(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

TexturePart* texture(Id id) {
    auto it = parts().textures.find(id);
    return it == parts().textures.end() ? nullptr : &it->second;
}

ImageRecord* image(Id id) {
    auto it = parts().images.find(id);
    return it == parts().images.end() ? nullptr : &it->second;
}

// The image a location names; built-in images are made on first use.
Id image_at(const std::string& location) {
    if (starts(location, kBuiltInPrefix)) {
        std::string name = location.substr(kBuiltInPrefix.size());
        if (name.empty()) return kNone;
        auto& builtins = parts().builtin_images;
        auto it = builtins.find(name);
        if (it != builtins.end()) return it->second;
        return builtins[name] = new_image(name, location);
    }
    std::string name = starts(location, kImagePrefix) ? location.substr(kImagePrefix.size()) : location;
    auto& pool = parts().pools[kPoolImage];
    auto it = pool.find(name);
    return it == pool.end() ? kNone : it->second;
}

int32_t set_image(const char* call, kestra_id t, const char* location, bool second) {
    state().record(call, "%d,%s", int32_t(t), safe(location));
    TexturePart* tx = texture(t);
    if (!tx) return 0;
    std::string loc = location ? location : "";
    Id img = image_at(loc);
    (second ? tx->location2 : tx->location) = loc;
    (second ? tx->image2 : tx->image) = img;
    return img != kNone ? 1 : 0;
}

int32_t set_from_image(const char* call, kestra_id t, kestra_id img, bool second) {
    state().record(call, "%d,%d", int32_t(t), int32_t(img));
    TexturePart* tx = texture(t);
    ImageRecord* im = image(img);
    if (!tx || !im) return 0;
    (second ? tx->image2 : tx->image) = img;
    (second ? tx->location2 : tx->location) = im->location;
    return 1;
}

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

int32_t _api__container_create_texture(kestra_id c, const char* location) {
    state().record("_api__container_create_texture", "%d,%s", int32_t(c), safe(location));
    Id t = make_part(c, kClassTexture);
    if (t == kNone) return 0;
    if (location && *location) {
        TexturePart& tx = parts().textures[t];
        tx.location = location;
        tx.image = image_at(location);
    }
    return 1;
}

int32_t _api__container_create_texture_from_image_id(kestra_id c, kestra_id img) {
    state().record("_api__container_create_texture_from_image_id", "%d,%d", int32_t(c), int32_t(img));
    ImageRecord* im = image(img);
    if (!im) return 0;
    Id t = make_part(c, kClassTexture);
    if (t == kNone) return 0;
    parts().textures[t].image = img;
    parts().textures[t].location = im->location;
    return 1;
}

int32_t _api__container_delete_texture(kestra_id c) {
    state().record("_api__container_delete_texture", "%d", int32_t(c));
    ContainerParts* p = parts_of(c);
    if (!p || p->texture == kNone) return 0;
    drop_part(c, kClassTexture);
    return 1;
}

int32_t _api__container_get_texture(kestra_id c, kestra_id* out) {
    state().record("_api__container_get_texture", "%d", int32_t(c));
    ContainerParts* p = parts_of(c);
    if (!p || p->texture == kNone) return 0;
    if (out) *out = p->texture;
    return 1;
}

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
int32_t _api__set_texture_image_size(kestra_id t, int32_t width, int32_t height) {
    state().record("_api__set_texture_image_size", "%d,%d,%d", int32_t(t), width, height);
    TexturePart* tx = texture(t);
    if (!tx) return 0;
    tx->image_size[0] = width;
    tx->image_size[1] = height;
    return 1;
}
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
        return 1;                                                                   \
    }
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

// ---- images ----

kestra_id _api__get_image_objectid(const char* name) {
    state().record("_api__get_image_objectid", "%s", safe(name));
    if (!name || !*name) return kNone;
    std::string n = name;
    if (starts(n, kBuiltInPrefix)) {
        auto it = parts().builtin_images.find(n.substr(kBuiltInPrefix.size()));
        return it == parts().builtin_images.end() ? kNone : it->second;
    }
    return image_at(n);
}

const char* _api__get_image_name(kestra_id img) {
    state().record("_api__get_image_name", "%d", int32_t(img));
    ImageRecord* im = image(img);
    return im ? im->name.c_str() : "";
}

const char* _api__get_image_location(kestra_id img) {
    state().record("_api__get_image_location", "%d", int32_t(img));
    ImageRecord* im = image(img);
    return im ? im->location.c_str() : "";
}

int32_t _api__get_image_size(kestra_id img, int32_t* width, int32_t* height) {
    state().record("_api__get_image_size", "%d", int32_t(img));
    ImageRecord* im = image(img);
    if (!im) return 0;
    if (width) *width = im->width;
    if (height) *height = im->height;
    return 1;
}

int32_t _api__get_image_data(kestra_id img, const uint8_t** data) {
    state().record("_api__get_image_data", "%d", int32_t(img));
    ImageRecord* im = image(img);
    if (!im || im->data.empty()) return 0;
    if (data) *data = im->data.data();
    return 1;
}

int32_t _api__get_image_format(kestra_id img, int32_t* format) {
    state().record("_api__get_image_format", "%d", int32_t(img));
    ImageRecord* im = image(img);
    if (!im) return 0;
    if (format) *format = im->format;
    return 1;
}

int32_t _api__image_is_loaded(kestra_id img) {
    state().record("_api__image_is_loaded", "%d", int32_t(img));
    return image(img) ? 1 : 0;
}

int32_t _api__image_set_subtexload(kestra_id img, int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    state().record("_api__image_set_subtexload", "%d,%d,%d,%d,%d", int32_t(img), x0, x1, y0, y1);
    return image(img) ? 1 : 0;
}

int32_t _api__image_geo_llz2rs(kestra_id img, double first, double second, ...) {
    state().record("_api__image_geo_llz2rs", "%d,%g,%g", int32_t(img), first, second);
    return image(img) ? 1 : 0;
}

// ---- pools ----

int32_t _api__pool_get_pool(const char* name, int32_t* kind) {
    state().record("_api__pool_get_pool", "%s", safe(name));
    int32_t k = name ? pool_kind(name) : -1;
    if (k < 0) return 0;
    if (kind) *kind = k;
    return 1;
}

int32_t _api__pool_pool_exist(const char* name) {
    state().record("_api__pool_pool_exist", "%s", safe(name));
    return name && pool_kind(name) >= 0 ? 1 : 0;
}

int32_t _api__pool_item_exist(int32_t kind, const char* name, kestra_id* object) {
    state().record("_api__pool_item_exist", "%d,%s", kind, safe(name));
    if (!name || !pool_name(kind)) return 0;
    auto& pool = parts().pools[kind];
    auto it = pool.find(name);
    if (it == pool.end()) return 0;
    if (object) *object = it->second;
    return 1;
}

int32_t _api__pool_get_object(int32_t kind, const char* name, kestra_pool* out) {
    state().record("_api__pool_get_object", "%d,%s", kind, safe(name));
    if (!out) return 0;
    kestra_id id = kNone;
    int32_t r = _api__pool_item_exist(kind, name, &id);
    out->object = id;
    return r;
}

int32_t _api__pool_save(int32_t kind, const char* name, kestra_id object, ...) {
    state().record("_api__pool_save", "%d,%s,%d", kind, safe(name), int32_t(object));
    if (!name || !*name || !pool_name(kind) || !state().valid(object)) return 0;
    parts().pools[kind][name] = object;
    return 1;
}

int32_t _api__pool_delete(int32_t kind, const char* name) {
    state().record("_api__pool_delete", "%d,%s", kind, safe(name));
    if (!name || !pool_name(kind)) return 0;
    return parts().pools[kind].erase(name) ? 1 : 0;
}

}  // extern "C"
