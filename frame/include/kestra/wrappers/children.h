#pragma once
// The child containers of a container, in sibling order.

#include <vector>

#include "kestra/host_api.h"

namespace kestra::wrappers {

std::vector<kestra_id> childContainers(kestra_id container);

}  // namespace kestra::wrappers
