#pragma once
// An expression made in a scene: it runs with that scene's pool and the host's
// command sender, and does nothing when the scene has no pool.

#include "fontis/DataExpression.h"

class SceneExpression : public DataExpression {
public:
    explicit SceneExpression(int sceneId) : m_sceneId(sceneId) {}
    int getSceneId() const { return m_sceneId; }
    // executeExtended on the scene's pool with the host command sender, element 0.
    void run();

private:
    int m_sceneId;
};
