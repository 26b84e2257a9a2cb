// The animation system: stages, directors, channels and keyframes
// (host/src/model_animation.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>

#include "host_state.h"
#include "kestra/host_parts.h"

namespace kestra::host {

// What the frame clock did to a director. A running director's time is the
// time it ran on from plus the clock time since (less when running
// backwards), so that many small steps add up without rounding.
struct DirectorRun {
    double from = 0;
    int64_t elapsed_ms = 0;
    std::optional<double> stepped;  // the time the last step gave (another: set meanwhile)
    bool moved = false;             // started, or its time set, once at least
    bool was_running = false;       // as the last step left it
    bool reverse = false;           // the direction of the last step
};

struct AnimationState {
    std::map<Id, Id> stages;  // scene -> stage
    std::map<Id, DirectorRecord> directors;
    std::map<Id, ChannelRecord> channels;
    std::map<Id, KeyframeRecord> keyframes;
    std::map<Id, DirectorRun> runs;            // by director
    std::map<Id, std::array<float, 4>> given;  // by channel: the values it gave last
    std::set<Id> told_no_alpha;                // channels that said their container has no alpha
    std::optional<int64_t> clock_ms;           // the frame clock at the last step
};

AnimationState& animation_state();
Id director_stage(Id scene);  // made on first use

// The class code of the part a channel's "animates" names ("alpha",
// "position", "rotation", "scaling", "center"); 0 for any other text.
int32_t animated_part(const std::string& animates);

// The frame's step of every director (run before the frame's plug-in calls,
// after the frame clock has moved).
void step_directors();

}  // namespace kestra::host
