// Images and the host's object pools (host/src/model_images.cpp).
#pragma once

#include <map>
#include <string>

#include "host_state.h"
#include "kestra/host_parts.h"

namespace kestra::host {

struct ImageState {
    std::map<Id, ImageRecord> images;
    std::map<std::string, Id> builtin_images;            // name -> image
    std::map<int32_t, std::map<std::string, Id>> pools;  // kind -> item name -> object
};

ImageState& image_state();
Id new_image(const std::string& name, const std::string& location);
// The image a texture location names ("IMAGE*<pool item>",
// "BUILT_IN*<name>", made on first use); -1 for none.
Id image_at(const std::string& location);
int32_t pool_kind(const std::string& name);  // -1 for none
const char* pool_name(int32_t kind);

}  // namespace kestra::host
