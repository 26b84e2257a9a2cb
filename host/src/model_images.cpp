// Images and the host's object pools ("Image", "Material", "Geometry").
#include <cstring>

#include "host_state.h"
#include "image_state.h"
#include "kestra/host_api.h"
#include "parts_state.h"

namespace kestra::host {

ImageState& image_state() {
    // Never deleted, so no destructor runs on it at exit.
    static auto* s = new ImageState();
    return *s;
}

Id new_image(const std::string& name, const std::string& location) {
    // Each image takes a fresh id from the shared state, so it can also be saved in a pool.
    Id id = state().new_id(ObjectKind::Other, kClassImage);
    ImageRecord img;
    img.id = id;
    img.name = name;
    img.location = location;
    image_state().images[id] = img;
    return id;
}

// An exact, case-sensitive match; any other name gives -1.
int32_t pool_kind(const std::string& name) {
    if (name == "Image") return kPoolImage;
    if (name == "Material") return kPoolMaterial;
    if (name == "Geometry") return kPoolGeometry;
    return -1;
}

// The inverse of pool_kind; null for an unknown kind, which callers use as their validity test.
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

namespace {

const std::string kImagePrefix = "IMAGE*";
const std::string kBuiltInPrefix = "BUILT_IN*";

// False when s is shorter than prefix, because the compared part of s then differs in length.
bool starts(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

// The image a location names; built-in images are made on first use.
Id image_at(const std::string& location) {
    if (starts(location, kBuiltInPrefix)) {
        std::string name = location.substr(kBuiltInPrefix.size());
        // "BUILT_IN*" with nothing after it names no image.
        if (name.empty()) return kNone;
        auto& builtins = image_state().builtin_images;
        auto it = builtins.find(name);
        if (it != builtins.end()) return it->second;
        // Example: the first "BUILT_IN*grid" makes an image named "grid" with that location, and
        // later lookups return the same id.
        return builtins[name] = new_image(name, location);
    }
    // Both "IMAGE*name" and a bare "name" look in the image pool, so they are found only once
    // saved there.
    std::string name = starts(location, kImagePrefix) ? location.substr(kImagePrefix.size()) : location;
    auto& pool = image_state().pools[kPoolImage];
    auto it = pool.find(name);
    return it == pool.end() ? kNone : it->second;
}

}  // namespace kestra::host

using namespace kestra::host;

namespace {

const char* safe(const char* s) { return s ? s : "(null)"; }

ImageRecord* image(Id id) { return find_in(image_state().images, id); }

}  // namespace

extern "C" {

kestra_id _api__get_image_objectid(const char* name) {
    state().record("_api__get_image_objectid", "%s", safe(name));
    // A null or empty name gives kNone.
    if (!name || !*name) return kNone;
    std::string n = name;
    if (starts(n, kBuiltInPrefix)) {
        // Unlike image_at, this finds only built-in images already made and never creates one.
        auto it = image_state().builtin_images.find(n.substr(kBuiltInPrefix.size()));
        return it == image_state().builtin_images.end() ? kNone : it->second;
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
    // A known image without pixel data still fails.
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
    // An image counts as loaded whenever its id is known.
    return image(img) ? 1 : 0;
}

int32_t _api__image_set_subtexload(kestra_id img, int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    state().record("_api__image_set_subtexload", "%d,%d,%d,%d,%d", int32_t(img), x0, x1, y0, y1);
    return image(img) ? 1 : 0;
}

int32_t _api__image_geo_llz2rs(kestra_id img, double first, double second, ...) {
    state().record("_api__image_geo_llz2rs", "%d,%g,%g", int32_t(img), first, second);
    // Only the image id is checked; the coordinates are logged and nothing is converted.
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
    auto& pool = image_state().pools[kind];
    auto it = pool.find(name);
    if (it == pool.end()) return 0;
    if (object) *object = it->second;
    return 1;
}

int32_t _api__pool_get_object(int32_t kind, const char* name, kestra_pool* out) {
    state().record("_api__pool_get_object", "%d,%s", kind, safe(name));
    if (!out) return 0;
    kestra_id id = kNone;
    // When nothing is found, out->object is set to kNone and 0 is returned.
    int32_t r = _api__pool_item_exist(kind, name, &id);
    out->object = id;
    return r;
}

int32_t _api__pool_save(int32_t kind, const char* name, kestra_id object, ...) {
    state().record("_api__pool_save", "%d,%s,%d", kind, safe(name), int32_t(object));
    // Needs a non-empty name, a known kind and an object the state accepts; saving the same name
    // again replaces the earlier object.
    if (!name || !*name || !pool_name(kind) || !state().valid(object)) return 0;
    image_state().pools[kind][name] = object;
    return 1;
}

int32_t _api__pool_delete(int32_t kind, const char* name) {
    state().record("_api__pool_delete", "%d,%s", kind, safe(name));
    if (!name || !pool_name(kind)) return 0;
    // erase gives the number of entries removed, so a name that was never saved returns 0.
    return image_state().pools[kind].erase(name) ? 1 : 0;
}

}  // extern "C"
