// FeedTexture's command words and FeedImage's image names on a value from the
// pool (the network included).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ImageName.h"
#include "TextureWords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)feedtexture::readTextureWords(text);
    const std::string_view value = feedimage::trimValue(text);
    if (!value.empty()) (void)feedimage::imageNameOf(value, "flags", true, ".png");
    return 0;
}
