/*
 * Runs the expression from index 0 on its scene's pool, sending host commands to the host.
 */
#include "fontis/SceneExpression.h"

#include "fontis/IDataHandlerImpl.h"
#include "kestra/host_api.h"

void SceneExpression::run() {
    Fontis* pool = IDataHandlerImpl::getFontis(m_sceneId, false);
    if (!pool) return;
    executeExtended(pool, &_api__kestra_send_command, 0);
}
