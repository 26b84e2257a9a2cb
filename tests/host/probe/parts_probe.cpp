// Test-only plug-in that changes the parts of its own container on every
// frame (position, rotation, scaling, centre, alpha, key, material, texture
// and its image), so that what kestra-host run prints about them can be seen.
#include <cstdint>

#include "kestra/frame/ParameterTable.h"
#include "kestra/host_api.h"
#include "kestra/plugin_abi.h"

namespace {
#define PARTS_PROBE_PARAMETERS(P) P(Int, Frame, "Frame", 0, 0, 1000000)
KESTRA_PARAMETER_TABLE(Block, PARTS_PROBE_PARAMETERS)
}  // namespace

KESTRA_PLUGIN_EXPORT void PLUGIN_INIT(void) {
    evSetPersistent(1);
    evRegisterPlugin("HostProbeParts");
    evRegisterPluginFolder("Test");
    evRegisterPluginType(KESTRA_PLUGIN_TYPE_CONTAINER);
    kestra::frame::registerParameters(Block::rows());
}

KESTRA_PLUGIN_EXPORT void PLUGIN_EXEC_PER_FIELD(void* block) {
    Block* b = static_cast<Block*>(block);
    const int32_t n = ++b->Frame;
    const float f = float(n);
    kestra_id c = _api__get_local_container();
    kestra_id t = -1;
    if (_api__container_get_position(c, &t)) _api__set_position(t, f, 0, 0);
    if (_api__container_get_rotation(c, &t)) _api__set_rotation(t, 0, 0, 10 * f);
    if (_api__container_get_scaling(c, &t)) _api__set_scaling(t, f, f, 1);
    if (_api__container_get_center(c, &t)) _api__set_center(t, 0, f, 0);
    if (n == 1) {
        _api__container_create_alpha(c);
        _api__container_create_key(c);
        _api__container_create_material(c, "Paint", 0);
        _api__container_create_texture(c, nullptr);
    }
    kestra_id part = -1;
    if (_api__container_get_alpha(c, &part)) _api__set_alpha(part, 100 - 10 * f);
    if (_api__container_get_key(c, &part)) _api__set_key_use_key(part, n % 2);
    if (_api__container_get_material(c, &part)) _api__set_material_diffuse(part, 0x10203000u + uint32_t(n));
    if (_api__container_get_texture(c, &part)) {
        _api__set_texture_image_from_location(part, n % 2 ? "BUILT_IN*odd" : "BUILT_IN*even", 0);
        _api__set_texture_image_size(part, 16 * n, 8);
    }
}
