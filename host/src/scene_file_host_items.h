// What a scene file gives the host beyond its scene: items of the "Image"
// and "Geometry" pools and the font encoding (scene_file_host_items.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scene_file_reading.h"

namespace kestra::host::scene_file {

struct ImageDesc {
    std::string name;
    int32_t width = 0, height = 0, format = 0;
    std::vector<uint8_t> pixels;  // rows from the top, as many bytes as the format needs
};

struct HostItems {
    std::vector<ImageDesc> images;
    std::vector<std::string> geometries;  // names of "Geometry" pool items
    std::optional<int32_t> font_encoding;
};

// Reads the top-level members "images", "geometries" and "fontEncoding".
HostItems host_items_of(const json& top);

// Adds the pool items the pools lack (an item of the same name stays as it
// is) and sets the font encoding when the file gives one.
void add_host_items(const HostItems& items);

}  // namespace kestra::host::scene_file
