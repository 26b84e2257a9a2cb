/*
 * Getters over host scene calls. get_root writes out only when the host call succeeds, while
 * get_edited_container always writes it, using an empty CONTAINER on failure. The grid and channel
 * getters start from -1, so a failed host call leaves -1 in out and in the result. Shared script
 * memory treats only a negative id as failure.
 */
#include "kestra/wrappers/scene.h"

int32_t SCENE::get_root(CONTAINER& out) const {
    kestra_id root = KESTRA_NO_ID;
    int32_t r = _api__scene_get_root(id_, &root);
    if (r) out = CONTAINER(root);
    return r;
}

bool SCENE::get_shared_script_memory(kestra_id& out) const {
    int32_t r = _api__scene_get_shared_script_memory(id_);
    if (r < 0) return false;
    out = kestra_id(r);
    return true;
}

kestra_id SCENE::get_edited_container(CONTAINER& out) const {
    kestra_id c = KESTRA_NO_ID;
    if (_api__scene_get_edited_container(id_, &c))
        out = CONTAINER(c);
    else
        out = CONTAINER();
    return out.id();
}

int32_t SCENE::get_unlocked_grid(int32_t& out) const {
    int32_t v = -1;
    _api__scene_get_unlocked_grid(id_, &v);
    return out = v;
}

int32_t SCENE::get_grid(int32_t& out) const {
    int32_t v = -1;
    _api__scene_get_grid(id_, &v);
    return out = v;
}

int32_t SCENE::get_video_channel(int32_t& out) const {
    int32_t v = -1;
    _api__scene_get_video_channel(id_, &v);
    return out = v;
}
