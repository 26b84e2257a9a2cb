#pragma once
// Keyframes of a container's animation channels, found by the name the
// designer enters ("$" + name is what the host searches for).

#include <string>
#include <vector>

#include "kestra/host_api.h"

namespace fontis {

// The channels animating the container, in the host's order (invalid ids kept
// out); empty when there are none.
std::vector<kestra_id> animationChannels(kestra_id container);

// Every keyframe named "$" + name in the channels, in channel order; only the
// first one when `all` is false.
std::vector<kestra_id> findKeyframes(const std::vector<kestra_id>& channels, const std::string& name, bool all);

// The host's refresh value, read once per module and process at first use.
double moduleRefreshRate();

}  // namespace fontis
