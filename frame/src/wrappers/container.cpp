/*
 * Builds and queries container handles through host calls. A name starting with '#' is read as a
 * decimal object number, and any other name is looked up through _api__get_objectid. Sub-container
 * lookups store whatever id the host returns in out and report success from its sign.
 */
#include "kestra/wrappers/container.h"

#include <cstdlib>

CONTAINER::CONTAINER(const char* name) {
    if (!name) return;
    if (name[0] == '#')
        id_ = _api__get_objectid_from_objectid(uint32_t(std::strtoul(name + 1, nullptr, 10)));
    else
        id_ = _api__get_objectid(name, "", 64);
}

CONTAINER::CONTAINER(kestra_id id) { id_ = _api__get_objectid_from_objectid(id); }

CONTAINER CONTAINER::global(const char* name) {
    CONTAINER c;
    c.id_ = _api__get_objectid_global(name, "", 64);
    return c;
}

bool CONTAINER::find_sub_container_by_name(const char* name, CONTAINER& out) const {
    kestra_id r = _api__container_find_sub_container_by_name(id_, name);
    out.id_ = r;
    // A name lookup succeeds only on a positive id, while the index lookup below also accepts 0.
    return int32_t(r) > 0;
}

bool CONTAINER::get_sub_container_by_index(int32_t index, CONTAINER& out) const {
    kestra_id r = _api__container_get_sub_container_by_index(id_, index);
    out.id_ = r;
    return int32_t(r) >= 0;
}

bool CONTAINER::get_local_index(int32_t& out) const {
    out = _api__container_get_local_index(id_);
    return true;
}

int32_t CONTAINER::get_function_plugins(kestra_id* out, int32_t max) const {
    // The host is told the buffer's capacity and never writes past it.
    constexpr int32_t kCapacity = 1000;
    kestra_id ids[kCapacity];
    int32_t r = _api__container_get_function_plugins(id_, ids, kCapacity);
    if (!r) return r;
    if (max > kCapacity) max = kCapacity;
    // Copies at most max ids and stops after the first KESTRA_NO_ID, which is itself copied. With
    // a null out nothing is copied, yet 1 is still returned.
    for (int32_t i = 0; out && i < max; ++i) {
        out[i] = ids[i];
        if (ids[i] == KESTRA_NO_ID) break;
    }
    return 1;
}
