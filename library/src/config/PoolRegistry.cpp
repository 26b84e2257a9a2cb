/*
 * Maps scene ids to pools. With multiFontis == 1, each scene id gets its own pool, created on
 * first request and named "Scene-#<id>"; any other setting shares one pool. Pools are never freed.
 */
#include "fontis/IDataHandlerImpl.h"

#include "config/LibraryState.h"
#include "fontis/Fontis.h"

#include <cstdio>
#include <string>

using fontis_config::state;

Fontis* IDataHandlerImpl::getFontis(int sceneId, bool setLast) {
    auto& s = state();
    int id = sceneId;
    Fontis* pool = nullptr;
    if (s.multiFontis == 1) {
        // -1 stands for the last scene: after getFontis(7, true), a call to getFontis(-1, false)
        // returns the pool of scene 7. It returns null when no scene was recorded yet.
        if (sceneId == -1) {
            id = s.lastSceneId;
            if (id == -1) {
                std::printf("------------  Can't Retrieve Fontis ------------\n");
                return nullptr;
            }
        }
        auto it = s.poolsByScene.find(id);
        if (it == s.poolsByScene.end()) {
            const std::string name = "Scene-#" + std::to_string(id);
            it = s.poolsByScene.emplace(id, new Fontis(name.c_str())).first;
            std::printf("++++++++++ Creating new Fontis : %s ++++++++++\n", name.c_str());
        }
        pool = it->second;
    } else {
        if (s.singlePool == nullptr) s.singlePool = new Fontis("Fontis");
        pool = s.singlePool;
    }
    if (setLast) s.lastSceneId = id;
    return pool;
}
