#pragma once
// Where a plug-in instance sits in the host scene: the container that holds it,
// the container it is working on, its scene, the element it is serving and the
// other-container choice. Handles are host object ids (-1 = none); the host is
// asked whether they are valid before they are used.

#include "kestra/api/types.h"

class kestraPluginData {
public:
    kestraPluginData() = default;
    kestraPluginData(const kestraPluginData&) = delete;
    kestraPluginData& operator=(const kestraPluginData&) = delete;
    virtual ~kestraPluginData();

    // Local and current container := the container of the instance being called.
    void setLocalContainer();
    void setLocalContainer(kestra_id container);
    kestra_id getLocalContainer() const { return m_localContainer; }
    // The local container's name as the host gives it ("" without one).
    const char* getContainerName() const;

    void setCurrentContainer(kestra_id container) { m_currentContainer = container; }
    void resetCurrentContainer() { m_currentContainer = m_localContainer; }
    // The container the plug-in acts on: the current container, or (with no
    // current item and the other-container choice set) its parent, grandparent,
    // great-grandparent or the remote container.
    kestra_id getCurrentContainer() const;
    // The current container as set, without the other-container rule.
    kestra_id getCurrentContainerRaw() const { return m_currentContainer; }

    // Local scene := the scene of the instance being called; sceneIdText "#<id>".
    void setLocalScene();
    void setLocalScene(kestra_id scene);
    kestra_id getLocalScene() const { return m_localScene; }
    const char* getSceneID() const { return m_sceneIdText; }
    // The scene's full name as the host gives it ("Show/Sub/MyScene").
    const char* getSceneFullName() const;
    // After the last '/', else after the last '*', else whole. Static buffer.
    const char* getSceneName() const;
    // Up to and including the last '/', else the last '*'; "." without either.
    const char* getScenePath() const;

    void setCurrentItem(int item) { m_currentItem = item; }
    void resetCurrentItem() { m_currentItem = -1; }
    // A negative item reads as 0.
    int getCurrentItem() const { return m_currentItem < 0 ? 0 : m_currentItem; }
    // The item as set (-1 = none).
    int getCurrentItemRaw() const { return m_currentItem; }

    void setIsOther(int on) { m_isOther = on; }
    int getIsOther() const { return m_isOther; }
    // 0 PARENT, 1 GrPARENT, 2 GrGrPARENT, 3 REMOTE.
    void setWhichOther(int which) { m_whichOther = which; }
    int getWhichOther() const { return m_whichOther; }

    // Null: none; "#<n>": host object n; any other text: the container of that name.
    void setRemoteContainer(const char* name);
    void setRemoteContainer(kestra_id container) { m_remoteContainer = container; }
    kestra_id getRemoteContainer() const { return m_remoteContainer; }

private:
    kestra_id m_localContainer = KESTRA_NO_ID;
    kestra_id m_currentContainer = KESTRA_NO_ID;
    kestra_id m_localScene = KESTRA_NO_ID;
    int m_currentItem = -1;
    int m_isOther = 0;
    int m_whichOther = 0;
    kestra_id m_remoteContainer = KESTRA_NO_ID;
    char m_sceneIdText[16] = "#-1";
};
