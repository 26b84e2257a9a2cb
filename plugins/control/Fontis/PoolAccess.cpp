/*
 * The scene id is asked of the host only while the instance's state holds -1; the other two calls
 * pass straight to the registry and the host.
 */
#include "PoolAccess.h"

#include "FontisParams.h"
#include "FontisState.h"
#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "kestra/host_api.h"

namespace fontis_pool {

Fontis* resolvePool(FontisParams* block) {
    FontisState& state = stateOf(block);
    if (state.sceneId == -1) state.sceneId = static_cast<std::int32_t>(_api__get_sceneid_local());
    return IDataHandlerImpl::getFontis(state.sceneId, true);
}

void endPoolCall() { IDataHandlerImpl::SetLastSceneID(-1); }

void redrawScene() { _api__scene_redraw(); }

}  // namespace fontis_pool
