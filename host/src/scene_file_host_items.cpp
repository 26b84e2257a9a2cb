// Scene-file members for the host itself: images with their pixels, items of
// the "Geometry" pool and the font encoding.
#include "scene_file_host_items.h"

#include "host_state.h"
#include "image_state.h"
#include "kestra/stand_in.h"

namespace kestra::host::scene_file {

namespace {

// All images of one file hold at most this many bytes of pixels: an image is
// declared in a few bytes, its pixels are made whole.
constexpr uint64_t kMaxPixelBytes = uint64_t(256) << 20;

// Bytes per pixel of the image formats; any other format takes four.
int32_t bytes_per_pixel(int32_t format) {
    switch (format) {
        case 6406:  // alpha
        case 6409:  // luminance
            return 1;
        case 6410:  // luminance and alpha
            return 2;
        case 6407:   // RGB
        case 32992:  // BGR
            return 3;
        // Any format not listed, 0 included, counts four bytes, so an image without "format" needs
        // width x height x 4 pixel bytes.
        default:  // RGBA, BGRA and the rest
            return 4;
    }
}

std::string name_of(const json& item, const std::string& at) {
    // The name is required and must be a non-empty text; errors name the member, such as
    // "images[0].name".
    if (!item.contains("name")) error_at(at, "missing \"name\"");
    if (!item["name"].is_string()) error_at(at + ".name", "must be a text");
    std::string name = item["name"].get<std::string>();
    if (name.empty()) error_at(at + ".name", "must not be empty");
    return name;
}

std::vector<uint8_t> pixels_of(const json& item, const std::string& at, size_t bytes) {
    // Without "pixels" the image is given zeros of the full size.
    if (!item.contains("pixels")) return std::vector<uint8_t>(bytes, 0);
    const json& list = item["pixels"];
    const std::string where = at + ".pixels";
    // The list must match the byte count exactly: a 2x2 image of format 6407 needs 12 values.
    if (!list.is_array() || list.size() != bytes)
        error_at(where, "must be a list of " + std::to_string(bytes) + " byte values (width x height x " +
                            "bytes per pixel of the format)");
    std::vector<uint8_t> out;
    out.reserve(bytes);
    for (size_t i = 0; i < list.size(); ++i)
        out.push_back(uint8_t(whole_number(list[i], where + "[" + std::to_string(i) + "]", 0, 255)));
    return out;
}

std::vector<ImageDesc> images_of(const json& top) {
    std::vector<ImageDesc> out;
    if (!top.contains("images")) return out;
    const json& list = top["images"];
    if (!list.is_array()) error_at("images", "must be a list");
    // The sum runs across all images of the file, so many small images together still reach the
    // limit.
    uint64_t total = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = "images[" + std::to_string(i) + "]";
        check_keys(list[i], at, {"name", "width", "height", "format", "pixels"});
        ImageDesc image;
        image.name = name_of(list[i], at);
        const std::pair<const char*, int32_t*> numbers[] = {
            {"width", &image.width}, {"height", &image.height}, {"format", &image.format}};
        for (const auto& [key, value] : numbers)
            if (list[i].contains(key)) *value = int32_t(whole_number(list[i][key], at + "." + key, 0, 65536));
        // At most 65536 x 65536 x 4 bytes, which fits in 64 bits; the limit is checked before
        // pixels_of allocates anything.
        const uint64_t bytes = uint64_t(image.width) * uint64_t(image.height) * bytes_per_pixel(image.format);
        total += bytes;
        if (total > kMaxPixelBytes)
            error_at(at, "the images' pixels would take more than " + std::to_string(kMaxPixelBytes >> 20) + " MiB");
        // The limit bounds `bytes`, so the size_t cast keeps its value.
        image.pixels = pixels_of(list[i], at, size_t(bytes));
        out.push_back(std::move(image));
    }
    return out;
}

std::vector<std::string> geometries_of(const json& top) {
    std::vector<std::string> out;
    if (!top.contains("geometries")) return out;
    const json& list = top["geometries"];
    if (!list.is_array()) error_at("geometries", "must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = "geometries[" + std::to_string(i) + "]";
        // A geometry item has a name and nothing else.
        check_keys(list[i], at, {"name"});
        out.push_back(name_of(list[i], at));
    }
    return out;
}

bool pool_holds(int32_t kind, const std::string& name) { return image_state().pools[kind].count(name) != 0; }

}  // namespace

HostItems host_items_of(const json& top) {
    HostItems items;
    // Images are read first, so an error in them is reported before one in the geometries or the
    // encoding.
    items.images = images_of(top);
    items.geometries = geometries_of(top);
    // The encodings the host knows: 0 to 4.
    if (top.contains("fontEncoding"))
        items.font_encoding = int32_t(whole_number(top["fontEncoding"], "fontEncoding", 0, 4));
    return items;
}

void add_host_items(const HostItems& items) {
    // An image whose name the Image pool already holds is skipped, and the pool keeps its own item
    // and pixels.
    for (const ImageDesc& image : items.images)
        if (!pool_holds(kPoolImage, image.name))
            StandIn::get().add_image(image.name, image.width, image.height, image.format, image.pixels);
    for (const std::string& name : items.geometries)
        if (!pool_holds(kPoolGeometry, name))
            image_state().pools[kPoolGeometry][name] = state().new_id(ObjectKind::Other, kClassGeometry);
    // Tests whether the optional holds a value, so an encoding of 0 given in the file is set too.
    if (items.font_encoding) state().font_encoding = *items.font_encoding;
}

}  // namespace kestra::host::scene_file
