// Macro values that plug-ins hand back through their variable query.
#include <cstdio>
#include <cstring>

#include "fontis/FontisScene.h"
#include "fontis/kestraDataHandler.h"
#include "kestra/host_api.h"

namespace {

// Gives "#<id>" when a name is not wanted. Otherwise it gives the container's name, or an empty
// string for no or an invalid container or a null name. The result is written into the caller's
// buffer and cut to size by snprintf.
char* containerText(char* buffer, std::size_t size, kestra_id c, bool wantName) {
    if (!wantName) {
        std::snprintf(buffer, size, "#%d", static_cast<int>(c));
    } else if (c != KESTRA_NO_ID && _api__object_valid(c)) {
        const char* name = _api__container_get_name(c);
        std::snprintf(buffer, size, "%s", name ? name : "");
    } else {
        buffer[0] = '\0';
    }
    return buffer;
}

}  // namespace

// Matches the name exactly against the known macros; unknown or null names give null. The answers
// live in static buffers, so each call overwrites text an earlier call returned. Container and
// scene-number answers share buffer, while scene and host names use sceneText.
char* kestraDataHandler::parseMacro(const char* name) {
    static char buffer[200];
    static char sceneText[200];
    if (!name) return nullptr;
    auto is = [name](const char* macro) { return std::strcmp(name, macro) == 0; };
    if (is("CONTAINER")) return containerText(buffer, sizeof buffer, getCurrentContainer(), false);
    if (is("CONTNAME") || is("CONTAINER_NAME"))
        return containerText(buffer, sizeof buffer, getCurrentContainer(), true);
    if (is("LOCAL_CONTAINER")) return containerText(buffer, sizeof buffer, getLocalContainer(), false);
    if (is("LOCAL_CONTNAME") || is("LOCAL_CONTAINER_NAME"))
        return containerText(buffer, sizeof buffer, getLocalContainer(), true);
    if (is("SCENE") || is("THIS_SCENE")) {
        std::snprintf(buffer, sizeof buffer, "#%d", static_cast<int>(getLocalScene()));
        return buffer;
    }
    const char* text = nullptr;
    if (is("SCENE_NAME"))
        text = getSceneName();
    else if (is("SCENE_FULLNAME") || is("SCENE_FULL_NAME"))
        text = getSceneFullName();
    else if (is("SCENE_PATH"))
        text = getScenePath();
    else if (is("HOSTNAME"))
        text = getHostName();
    else if (is("HOSTIP"))
        text = getHostIP();
    if (!text) return nullptr;
    // The getter's text is copied into sceneText, at most 199 characters plus the terminator.
    std::snprintf(sceneText, sizeof sceneText, "%s", text);
    return sceneText;
}
