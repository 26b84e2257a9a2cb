// The animation system: stages, directors, channels and keyframes
// (host/src/model_animation.cpp).
#pragma once

#include <map>

#include "host_state.h"
#include "kestra/host_parts.h"

namespace kestra::host {

struct AnimationState {
    std::map<Id, Id> stages;  // scene -> stage
    std::map<Id, DirectorRecord> directors;
    std::map<Id, ChannelRecord> channels;
    std::map<Id, KeyframeRecord> keyframes;
};

AnimationState& animation_state();
Id director_stage(Id scene);  // made on first use

}  // namespace kestra::host
