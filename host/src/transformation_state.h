// Transformations: position, rotation, scaling and centre of every container
// and of cameras (host/src/model_transformations.cpp).
#pragma once

#include <array>
#include <map>

#include "host_state.h"
#include "kestra/host_parts.h"

namespace kestra::host {

struct TransformationState {
    std::map<Id, TransformPart> transforms;
    std::map<Id, Id> camera_positions;        // camera -> position part
    std::map<Id, Id> camera_position_copies;  // camera -> the copy handed out
};

TransformationState& transformation_state();
Id make_transform(Id container, int32_t code);
// The transformation of that class code; null when id is none or another kind.
TransformPart* transform_of(Id id, int32_t code);
std::array<float, 16> world_matrix(Id container);
Id camera_position(Id camera);  // made on first use; -1 for no camera

}  // namespace kestra::host
