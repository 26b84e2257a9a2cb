// FeedMaterial's material words on a value from the pool (the network
// included), in every colour format.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "MaterialWords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::uint32_t words[8] = {};
    feedmaterial::MaterialTarget target;
    target.getColor = [&](feedmaterial::Keyword k) { return words[static_cast<int>(k)]; };
    target.setColor = [&](feedmaterial::Keyword k, std::uint32_t w) { words[static_cast<int>(k)] = w; };
    target.setAlpha = [](float) {};
    target.setMaterial = [](const std::string&) {};
    for (int format = 0; format < 4; ++format)
        feedmaterial::runMaterialWords(text, static_cast<feedmaterial::ColorFormat>(format), 100.0f, target);
    return 0;
}
