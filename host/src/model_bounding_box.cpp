// Bounding boxes: kept per container as set, in the container's own
// coordinates; a container without a box answers none.
#include <map>
#include <utility>

#include "host_state.h"
#include "kestra/host_api.h"

using namespace kestra::host;

namespace {

// Ids are never reused, so a deleted container's box can never be read again.
std::map<kestra_id, std::pair<kestra_vertex, kestra_vertex>>& boxes() {
    static std::map<kestra_id, std::pair<kestra_vertex, kestra_vertex>> all;
    return all;
}

}  // namespace

extern "C" {

int32_t _api__container_get_bounding_box(kestra_id c, kestra_vertex* min, kestra_vertex* max) {
    state().record("_api__container_get_bounding_box", "%d", int32_t(c));
    if (!state().container(c)) return 0;
    auto it = boxes().find(c);
    if (it == boxes().end()) return 0;
    if (min) *min = it->second.first;
    if (max) *max = it->second.second;
    return 1;
}

int32_t _api__container_set_bounding_box(kestra_id c, const kestra_vertex* min, const kestra_vertex* max) {
    state().record("_api__container_set_bounding_box", "%d", int32_t(c));
    if (!state().container(c) || !min || !max) return 0;
    boxes()[c] = {*min, *max};
    return 1;
}

}  // extern "C"
