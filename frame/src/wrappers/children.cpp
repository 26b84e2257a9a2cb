#include "kestra/wrappers/children.h"

namespace kestra::wrappers {

std::vector<kestra_id> childContainers(kestra_id container) {
    std::vector<kestra_id> children;
    if (!_api__object_valid(container) || _api__container_has_neighbour(container, 3) == 0) return children;
    kestra_id c = container;
    if (!_api__container_level_down_2(&c)) return children;
    // Bounded: a host that loops its siblings cannot hang the frame.
    for (int guard = 0; guard < 1000000 && _api__object_valid(c); ++guard) {
        children.push_back(c);
        if (!_api__container_next(&c)) break;
    }
    return children;
}

}  // namespace kestra::wrappers
