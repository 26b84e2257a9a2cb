// Geographic placement: the flat geo-reference of containers and the host's
// world-position function "WPosition", which records what it receives.
#include <cstring>

#include "host_state.h"
#include "kestra/host_api.h"
#include "kestra/stand_in.h"

using namespace kestra::host;

namespace {

// Scene units per degree of the flat geo-reference.
constexpr float kUnitsPerDegree = 100.0f;

bool world_position_message(Instance& inst, uint64_t code, uint64_t data, uint64_t* reply) {
    if (code != KESTRA_WORLD_POSITION_SET || data == 0) return false;
    float lla[3];
    std::memcpy(lla, reinterpret_cast<const void*>(static_cast<uintptr_t>(data)), sizeof lla);
    State& s = state();
    s.world_position_log.push_back(
        WorldPositionRecord{s.current().instance, inst.id, lla[0], lla[1], lla[2], reply ? *reply : 0});
    return true;
}

const bool installed = [] {
    state().builtin_functions[KESTRA_WORLD_POSITION_FUNCTION] = world_position_message;
    return true;
}();

}  // namespace

extern "C" {

int32_t _api__container_geo_llz2rs(kestra_id c, float first, float second, float third, float* x, float* y, float* z) {
    state().record("_api__container_geo_llz2rs", "%d,%g,%g,%g", int32_t(c), double(first), double(second),
                   double(third));
    (void)installed;
    if (!state().container(c)) return 0;
    if (x) *x = first * kUnitsPerDegree;
    if (y) *y = second * kUnitsPerDegree;
    if (z) *z = third;
    return 1;
}

// The inverse of the flat geo-reference: a point in the container's own
// space to longitude, latitude and height.
int32_t _api__container_geo_rs2llzLocal(kestra_id c, const kestra_vertex* position, double* longitude, double* latitude,
                                        double* height) {
    state().record("_api__container_geo_rs2llzLocal", "%d", int32_t(c));
    if (!state().container(c) || !position) return 0;
    if (longitude) *longitude = double(position->x) / kUnitsPerDegree;
    if (latitude) *latitude = double(position->y) / kUnitsPerDegree;
    if (height) *height = double(position->z);
    return 1;
}

}  // extern "C"

namespace kestra::host {

const std::vector<WorldPositionRecord>& StandIn::world_positions() const { return state().world_position_log; }

}  // namespace kestra::host
