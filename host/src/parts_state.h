// The model of container parts, images, pools and animation
// (host/src/model_parts.cpp, model_images.cpp, model_animation.cpp).
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>

#include "host_state.h"
#include "kestra/host_parts.h"

namespace kestra::host {

struct ContainerParts {
    Id position = kNone, rotation = kNone, scaling = kNone, center = kNone;
    Id alpha = kNone, key = kNone, material = kNone, texture = kNone;
    bool alpha_active = true, key_active = true;
};

struct PartsState {
    std::map<Id, ContainerParts> containers;
    std::map<Id, TransformPart> transforms;
    std::map<Id, AlphaPart> alphas;
    std::map<Id, KeyPart> keys;
    std::map<Id, MaterialPart> materials;
    std::map<Id, TexturePart> textures;
    std::map<Id, ImageRecord> images;
    std::map<std::string, Id> builtin_images;            // name -> image
    std::map<int32_t, std::map<std::string, Id>> pools;  // kind -> item name -> object
    std::map<Id, Id> camera_positions;                   // camera -> position part
    std::map<Id, Id> camera_position_copies;             // camera -> the copy handed out
    std::map<Id, Id> stages;                             // scene -> stage
    std::map<Id, DirectorRecord> directors;
    std::map<Id, ChannelRecord> channels;
    std::map<Id, KeyframeRecord> keyframes;
};

PartsState& parts();
// The container's parts record, with its four transformations made on first
// use; null for no container.
ContainerParts* parts_of(Id container);
Id make_part(Id container, int32_t code);  // ALPHA, KEY, MATERIAL or TEXTURE part, made when missing
void drop_part(Id container, int32_t code);
std::array<float, 16> world_matrix(Id container);
Id camera_position(Id camera);  // made on first use; -1 for no camera
Id new_image(const std::string& name, const std::string& location);
int32_t pool_kind(const std::string& name);  // -1 for none
const char* pool_name(int32_t kind);
Id director_stage(Id scene);  // made on first use

}  // namespace kestra::host
