/*
 * Drags its container with the mouse. A press records the mouse point and the container's
 * position. Each held value sets the position from dragPosition relative to that press and
 * redraws. The release forgets the press and, when Snap is on, snaps the last position with
 * snapToGrid.
 */
#include "FeedMousePosition.h"

#include "fontis_shared/MouseButtonValue.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/wrappers/container.h"
#include "kestra/wrappers/parts.h"
#include "kestra/wrappers/scene.h"

using feedmouseposition::FeedMousePositionParams;
using feedmouseposition::Position;

void FeedMousePosition::onFunctionInit() {
    m_startX = m_startY = -1;
    m_dragging = false;
    onParam(Id::ClickToActivate);
    refreshOnStart();
}

void FeedMousePosition::onParam(Id id) {
    const FeedMousePositionParams* p = params();
    if (p == nullptr || id != Id::ClickToActivate) return;
    fontis::listenToMouseButtons(*this, p->ClickToActivate != 0, getLocalContainer());
}

void FeedMousePosition::onDataChange(const char* /*name*/, const char* value) {
    const FeedMousePositionParams* p = params();
    if (p == nullptr) return;
    const CONTAINER container(getCurrentContainer());
    if (!container.valid()) return;
    fontis::MouseButtonValue mouse;
    if (!fontis::readMouseButtonValue(value, mouse)) return;
    TRANSFORMATION_POSITION position(container);
    Position now;
    // Read on every value: the axes the format leaves out keep these values.
    position.get_position(&now.x, &now.y, &now.z);
    const bool pressed = mouse.pressed != 0;

    if (!m_dragging && pressed) {
        m_startX = mouse.x;
        m_startY = mouse.y;
        m_dragging = true;
        m_atPress = now;
    } else if (m_dragging && pressed) {
        const Position moved = feedmouseposition::dragPosition(p->Format, m_startX, m_startY, m_atPress, mouse.x,
                                                               mouse.y, p->SensX, p->SensY, now);
        position.set_position(moved.x, moved.y, moved.z);
        SCENE::redraw();
    } else if (m_dragging && !pressed) {
        m_dragging = false;
        m_startX = m_startY = -1;
        // Snaps `now`, which is where the last held value left the container.
        if (p->Snap != 0) {
            const Position snapped = feedmouseposition::snapToGrid(now, {p->SnapOX, p->SnapOY, p->SnapOZ},
                                                                   {p->SnapSX, p->SnapSY, p->SnapSZ});
            position.set_position(snapped.x, snapped.y, snapped.z);
            SCENE::redraw();
        }
    }
}

KESTRA_HANDLER_PLUGIN(FeedMousePosition)
