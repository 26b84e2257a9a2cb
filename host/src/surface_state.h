// Surfaces of a container: alpha and key functions, material and texture
// (host/src/model_surfaces.cpp, model_textures.cpp).
#pragma once

#include <map>

#include "host_state.h"
#include "kestra/host_parts.h"

namespace kestra::host {

struct SurfaceState {
    std::map<Id, AlphaPart> alphas;
    std::map<Id, KeyPart> keys;
    std::map<Id, MaterialPart> materials;
    std::map<Id, TexturePart> textures;
};

SurfaceState& surface_state();

}  // namespace kestra::host
