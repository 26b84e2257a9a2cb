/*
 * Turns a handler's field name into the name to bind to. A whole-name macro is replaced by a
 * container or scene value read from the handler. The Register route also knows the host's name
 * and address. The Rebind route also replaces a leading $(SCENE) or $(SCENE_ID) and sets composed.
 * Any other name comes back as given.
 */
#include "plugin/FieldNameMacros.h"

#include <cstdio>
#include <cstring>

#include "fontis/FontisScene.h"
#include "fontis/kestraDataHandler.h"

namespace fontis::detail {

std::string expandFieldName(const kestraDataHandler& h, const char* name, MacroRoute route, bool* composed) {
    if (composed) *composed = false;
    if (!name) return std::string();
    const std::string n(name);
    if (n == "$(CONTAINER)") {
        char buffer[32];
        // The container id follows the fixed prefix, so id 42 gives "KestraId_42"; 32 bytes hold
        // any int.
        std::snprintf(buffer, sizeof buffer, "KestraId_%d", static_cast<int>(h.getLocalContainer()));
        return buffer;
    }
    if (n == "$(CONTNAME)") return h.getContainerName();
    if (n == "$(SCENE)") return h.getSceneName();
    if (n == "$(SCENE_ID)") return h.getSceneID();
    if (n == "$(SCENE_FULL_NAME)") return h.getSceneFullName();
    if (route == MacroRoute::Register) {
        if (n == "$(HOSTNAME)") return getHostName();
        if (n == "$(HOSTIP)") return getHostIP();
        return n;
    }
    static const char kScene[] = "$(SCENE)";
    static const char kSceneId[] = "$(SCENE_ID)";
    std::string prefix;
    std::size_t skip = 0;
    // $(SCENE) is tried first, and "$(SCENE_ID)..." never matches it because the eighth character
    // is '_' rather than ')'. For example, "$(SCENE)/a" in scene "News" gives "News/a".
    if (n.compare(0, sizeof kScene - 1, kScene) == 0) {
        prefix = h.getSceneName();
        skip = sizeof kScene - 1;
    } else if (n.compare(0, sizeof kSceneId - 1, kSceneId) == 0) {
        prefix = h.getSceneID();
        skip = sizeof kSceneId - 1;
    } else {
        return n;
    }
    std::string out = prefix + n.substr(skip);
    if (out.size() > 511) out.resize(511);
    if (composed) *composed = true;
    return out;
}

}  // namespace fontis::detail
