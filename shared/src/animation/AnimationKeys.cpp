/*
 * Collects an object's animation channels from the host and looks up keyframes by name on them,
 * with a leading "$" added to the name; it also reads the host's refresh rate once per module.
 * Valid channel ids are copied out of the list the host allocates, and that list is then freed
 * here.
 */
#include "fontis_shared/AnimationKeys.h"

namespace fontis {

std::vector<kestra_id> animationChannels(kestra_id container) {
    std::vector<kestra_id> channels;
    int32_t count = 0;
    kestra_id* list = nullptr;
    // A zero return or a null list leaves the result empty; entries the host no longer reports
    // valid are dropped.
    if (_api__get_animation_channels_for_object_ex(container, &count, &list, 1) != 0 && list != nullptr) {
        for (int32_t i = 0; i < count; ++i)
            if (_api__object_valid(list[i]) != 0) channels.push_back(list[i]);
    }
    // The list is freed whenever one came back, even if the call reported failure.
    if (list != nullptr) _api__free_memory(list);
    return channels;
}

std::vector<kestra_id> findKeyframes(const std::vector<kestra_id>& channels, const std::string& name, bool all) {
    std::vector<kestra_id> found;
    const std::string key = "$" + name;
    for (kestra_id channel : channels) {
        kestra_id keyframe = KESTRA_NO_ID;
        if (_api__channel_search_keyframe(channel, key.c_str(), &keyframe) == 0 || keyframe == KESTRA_NO_ID) continue;
        found.push_back(keyframe);
        // With all false, the search stops at the first channel holding the keyframe, so at most
        // one id is returned.
        if (!all) break;
    }
    return found;
}

double moduleRefreshRate() {
    // Static in the shared library's copy inside each module: one per module.
    static const double rate = _api__kestra_get_refreshrate();
    return rate;
}

}  // namespace fontis
