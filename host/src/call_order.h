// The host's order of per-frame calls, kept as a cached list per scene and
// rebuilt only after a change of what a frame calls: a scene, container,
// geometry or instance created, deleted or moved (scene files load through
// the same calls), or an instance switched on or off. Every such change calls
// State::structure_changed().
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host_state.h"
#include "kestra/host_model.h"

namespace kestra::host {

struct CallOrder {
    std::uint64_t version = 0;  // State::structure_version it was built at
    std::vector<Id> ids;        // scene functions, then per container in pre-order its geometry plug-in and functions
    // One frame's calls in order, side by side so that a frame reads them
    // straight through: the active instances whose module has a per-frame
    // entry point, with what the call needs (an instance's block, context and
    // module never change while it lives) and the instance's place in ids.
    struct FrameCall {
        kestra_plugin_block_fn exec_per_field = nullptr;
        unsigned char* block = nullptr;
        ContextFrame context;
        std::uint32_t at = 0;
    };
    std::vector<FrameCall> frame_calls;
};

// The scene's order; an empty order for an unknown scene. Holding the pointer
// keeps the list alive while callbacks change the tree: the records are then
// looked up again by id (see run_frame_calls).
std::shared_ptr<const CallOrder> call_order(Id scene);

// One frame's PLUGIN_EXEC_PER_FIELD calls over the scene's order: active
// instances only, each inside its own context. While callbacks leave the tree
// as it is, the calls come straight from the list; after a change, each
// remaining instance is looked up again.
void run_frame_calls(const CallOrder& order);

}  // namespace kestra::host
