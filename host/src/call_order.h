// The host's order of per-frame calls, kept as a cached list per scene and
// rebuilt only after a structural change: a scene, container, geometry or
// instance created, deleted or moved (scene files load through the same
// calls). Every such change calls State::structure_changed().
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kestra/host_model.h"

namespace kestra::host {

struct CallOrder {
    std::uint64_t version = 0;  // State::structure_version it was built at
    std::vector<Id> ids;        // scene functions, then per container in pre-order its geometry plug-in and functions
    std::vector<Instance*> records;  // the same instances' records, valid while the version holds
};

// The scene's order; an empty order for an unknown scene. Holding the pointer
// keeps the list alive while callbacks change the tree: the records are then
// looked up again by id (see record_of).
std::shared_ptr<const CallOrder> call_order(Id scene);

// The live record of entry i: straight from the list while nothing changed
// since it was built, else looked up by id (null when the instance is gone).
Instance* record_of(const CallOrder& order, std::size_t i);

}  // namespace kestra::host
