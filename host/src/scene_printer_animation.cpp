// The animation in the scene listing: each director's position and running
// state, and the time and value of every keyframe under the container its
// channel animates.
#include "animation_state.h"
#include "scene_printer_parts.h"

namespace kestra::host {

namespace {

std::string director_text(const DirectorRecord& d) {
    return "time " + listed_numbers({d.time}) + ", " +
           (d.running ? (d.reverse ? "running backwards" : "running") : "stopped");
}

std::string keyframe_text(const KeyframeRecord& k) {
    const bool color = k.type == 25 || k.type == 156;
    const bool xyz = k.type == 27 || k.type == 28 || k.type == 29 || k.type == 163;
    std::string value = color ? listed_numbers({k.v[0], k.v[1], k.v[2], k.v[3]})
                        : xyz ? listed_numbers({k.v[0], k.v[1], k.v[2]})
                              : listed_numbers({k.v[0]});
    std::string out = "time " + listed_numbers({k.time}) + ", value " + value;
    if (k.pause_length != 0) out += ", pause " + listed_numbers({k.pause_length});
    return out;
}

}  // namespace

void list_directors(Id scene, SceneListing& out) {
    for (const auto& [id, d] : animation_state().directors)
        if (d.scene == scene) out["scene: director " + d.name] = director_text(d);
}

void list_keyframes(const std::string& path, Id container, SceneListing& out) {
    const AnimationState& anim = animation_state();
    for (const auto& [id, ch] : anim.channels) {
        if (ch.container != container) continue;
        for (Id kf : ch.keyframes) {
            const KeyframeRecord& k = anim.keyframes.at(kf);
            std::string key = path + ": channel " + ch.name + " keyframe $" + k.name;
            // Two keyframes of one name in a channel: the later ones by their place.
            const std::string first = key;
            for (int n = 2; out.count(key); ++n) key = first + " (" + std::to_string(n) + ")";
            out[key] = keyframe_text(k);
        }
    }
}

}  // namespace kestra::host
