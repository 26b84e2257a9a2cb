// The stand-in host's model of the parts of a container (transformations,
// alpha, key, material, texture), images, host object pools and the
// animation system (stages, directors, channels, keyframes): plain records
// that tests read back through StandIn.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kestra/host_model.h"

namespace kestra::host {

// Host class codes of the parts (the kind table of the object lookups) and
// of the objects this host adds (ours).
constexpr int32_t kClassPosition = 104;
constexpr int32_t kClassRotation = 105;
constexpr int32_t kClassScaling = 106;
constexpr int32_t kClassCenter = 60;
constexpr int32_t kClassAlpha = 54;
constexpr int32_t kClassKey = 71;
constexpr int32_t kClassMaterial = 46;
constexpr int32_t kClassTexture = 97;
constexpr int32_t kClassImage = 96;
constexpr int32_t kClassStage = 201;
constexpr int32_t kClassDirector = 202;
constexpr int32_t kClassChannel = 203;
constexpr int32_t kClassKeyframe = 204;

// Pool kinds (_api__pool_get_pool).
constexpr int32_t kPoolImage = 1;
constexpr int32_t kPoolMaterial = 2;
constexpr int32_t kPoolGeometry = 4;

// Position, rotation (degrees), scaling or centre of a container.
struct TransformPart {
    Id id = kNone;
    Id container = kNone;
    int32_t code = 0;
    float v[3] = {0, 0, 0};
};

struct AlphaPart {
    Id id = kNone;
    Id container = kNone;
    float value = 100;  // percent
    bool active = true;
};

struct KeyPart {
    Id id = kNone;
    Id container = kNone;
    int32_t use_rgb = 0, use_key = 0, automatic_alpha = 0;
    float alpha = 100;
    bool active = true;
};

// Colour words as the material functions take them: ambient, diffuse,
// specular and emission with bytes (from the lowest) alpha, blue, green,
// red; the main colour is the diffuse colour in the byte order red, green,
// blue, alpha (the same word byte-reversed).
struct MaterialPart {
    Id id = kNone;
    Id container = kNone;  // kNone for an item of the "Material" pool
    std::string name;
    uint32_t ambient = 0x000000FFu;   // opaque black
    uint32_t diffuse = 0xFFFFFFFFu;   // opaque white
    uint32_t specular = 0x7F7F7FFFu;  // opaque grey
    uint32_t emission = 0x000000FFu;  // opaque black
    float alpha = 100;                // percent
    float shininess = 0.2f;
    int32_t enlighted = 1;
};

struct TexturePart {
    Id id = kNone;
    Id container = kNone;
    std::string location, location2;  // as last set ("IMAGE*name", "BUILT_IN*name")
    Id image = kNone, image2 = kNone;
    int32_t active = 1, map_type = 1, env_type = 0, qual_type = 0, effect_type = 0, wrap_type = 0;
    float map_pos[2] = {0, 0}, map_center[2] = {0, 0}, map_rot[3] = {0, 0, 0}, map_scale[2] = {1, 1};
    float blend = 0, effect = 0, sharpen = 0;
    int32_t image_size[2] = {0, 0};
    int32_t optimize = 0, compression = 0, force_no_mipmaps = 0;
    float draw[3] = {0, 0, 0};  // last _api__draw_texture: scale, bias s, bias t
    int32_t draws = 0;
};

// An image: an item of the "Image" pool, a built-in image, or one made by a
// test. Pixels are bytes as the format gives them (format 0: RGBA, 4 bytes).
struct ImageRecord {
    Id id = kNone;
    std::string name;
    std::string location;  // "IMAGE*name" or "BUILT_IN*name"
    int32_t width = 0, height = 0, format = 0;
    std::vector<uint8_t> data;
};

// Times in seconds. A running director's time moves on with the host's frame
// clock (host/src/model_animation.cpp) and stops at its end (at its start when
// running backwards).
struct DirectorRecord {
    Id id = kNone;
    Id scene = kNone;
    std::string name;
    bool running = false;
    bool reverse = false;
    double time = 0, start = 0, end = 0, offset = 0;
    int32_t starts = 0, stops = 0, continues = 0;
    std::vector<Id> channels;
};

struct ChannelRecord {
    Id id = kNone;
    Id director = kNone;
    Id container = kNone;  // the animated container
    std::string name;
    // What of the container its values go to: "alpha", "position", "rotation",
    // "scaling", "center", or "Plugin.Parameter" (a parameter of the
    // container's function of that plug-in); empty: nothing.
    std::string animates;
    std::vector<Id> keyframes;
};

// Keyframe value kinds (host type codes): 22 float, 23 int, 24 bool,
// 25/156 colour (four components), 27/28/29/163 three components.
struct KeyframeRecord {
    Id id = kNone;
    Id channel = kNone;
    std::string name;  // without the "$" the search is given
    int32_t type = 22;
    double time = 0;
    double pause_length = 0;
    float v[4] = {0, 0, 0, 0};
};

}  // namespace kestra::host
