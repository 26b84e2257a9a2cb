/*
 * Holds where a plug-in sits in the host: its local container and scene, a current container and
 * item that delivery can move, and a remote container set by name or by "#number". Scene name and
 * path are cut from the scene's full name at its last '/', or else its last '*'.
 * getCurrentContainer can redirect to an ancestor or to the remote container.
 */
#include "fontis/kestraPluginData.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kestra/host_api.h"

namespace {

// Copies at most 99 characters of text into a static buffer.
const char* scenePiece(const char* full, bool wantName) {
    // Static buffers: each call overwrites the previous result for the same piece, so a caller
    // must copy it before asking again.
    static char nameBuffer[100];
    static char pathBuffer[100];
    char* out = wantName ? nameBuffer : pathBuffer;
    out[0] = '\0';
    if (!full) full = "";
    const char* cut = std::strrchr(full, '/');
    if (!cut) cut = std::strrchr(full, '*');
    if (wantName) {
        std::snprintf(out, 100, "%s", cut ? cut + 1 : full);
    } else if (cut) {
        // The path keeps the cut character, so "a/b/c" gives path "a/b/" and name "c". With no
        // cut, the path is "." and the name is the whole text.
        int len = static_cast<int>(cut - full) + 1;
        if (len > 99) len = 99;
        std::memcpy(out, full, static_cast<size_t>(len));
        out[len] = '\0';
    } else {
        std::snprintf(out, 100, ".");
    }
    return out;
}

}  // namespace

kestraPluginData::~kestraPluginData() = default;

void kestraPluginData::setLocalContainer() { setLocalContainer(_api__get_local_container()); }

void kestraPluginData::setLocalContainer(kestra_id container) {
    // Setting the local container also moves the current one back to it.
    m_localContainer = container;
    m_currentContainer = container;
}

const char* kestraPluginData::getContainerName() const {
    if (m_localContainer == KESTRA_NO_ID || !_api__object_valid(m_localContainer)) return "";
    const char* name = _api__container_get_name(m_localContainer);
    return name ? name : "";
}

kestra_id kestraPluginData::getCurrentContainer() const {
    kestra_id c = m_currentContainer;
    // Redirection applies only while no item is set and m_isOther is on. m_whichOther 0 to 2
    // climbs one to three levels, and 3 uses the remote container while it still exists.
    if (m_currentItem >= 0 || !m_isOther) return c;
    switch (m_whichOther) {
        case 0:
        case 1:
        case 2:
            for (int i = 0; i <= m_whichOther; ++i) _api__container_level_up_2(&c);
            return c;
        case 3:
            if (m_remoteContainer != KESTRA_NO_ID && _api__object_valid(m_remoteContainer)) return m_remoteContainer;
            return c;
        default:
            return c;
    }
}

void kestraPluginData::setLocalScene() { setLocalScene(_api__get_sceneid_local()); }

void kestraPluginData::setLocalScene(kestra_id scene) {
    m_localScene = scene;
    // For example, scene 7 gives "#7".
    std::snprintf(m_sceneIdText, sizeof m_sceneIdText, "#%d", static_cast<int>(scene));
}

const char* kestraPluginData::getSceneFullName() const {
    const char* name = _api__scene_get_name(m_localScene);
    return name ? name : "";
}

const char* kestraPluginData::getSceneName() const { return scenePiece(getSceneFullName(), true); }

const char* kestraPluginData::getScenePath() const { return scenePiece(getSceneFullName(), false); }

void kestraPluginData::setRemoteContainer(const char* name) {
    if (!name) {
        m_remoteContainer = KESTRA_NO_ID;
    } else if (name[0] == '#') {
        char* end = nullptr;
        unsigned long n = std::strtoul(name + 1, &end, 10);
        m_remoteContainer =
            (end != name + 1) ? _api__get_objectid_from_objectid(static_cast<uint32_t>(n)) : KESTRA_NO_ID;
    } else {
        m_remoteContainer = _api__get_objectid(name, "", 64);
    }
}
