// The picking service: one renderer query per frame for the whole module.
#include <cstdio>
#include <cstring>
#include <string>

#include "InteractiveState.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/wrappers.h"

namespace feed_interactive {

ProcessState& process() {
    // A function-local static, built on the first call and shared by every instance.
    static ProcessState state;
    return state;
}

void takePick() {
    ProcessState& p = process();
    // At most one renderer query per frameNumber. Later calls in the same frame keep lastPick as
    // it is.
    if (p.pickFrame == p.frameNumber) return;
    p.pickFrame = p.frameNumber;
    // While this flag is set, perFrame does not advance frameNumber during the command.
    p.picking = true;
    std::int32_t width = 0, height = 0;
    _api__kestra_query_mouse_pos(0, &p.lastPick.x, &p.lastPick.y);
    _api__kestra_get_window_size(&width, &height);
    p.lastPick.y = height - p.lastPick.y;
    // Cleared before the command, so a failed send leaves no object at depth 0.
    p.lastPick.depth = 0;
    p.lastPick.id = -1;
    char command[64];
    std::snprintf(command, sizeof command, "0 RENDERER DROPINZ %d %d", p.lastPick.x, p.lastPick.y);
    const char* answer = nullptr;
    if (_api__kestra_send_command(command, &answer) != 0) readPickAnswer(answer, p.lastPick);
    p.picking = false;
}

void runAction(std::int32_t mode, SceneExpression& expression) {
    // The pick is taken even for kNever, so lastPick is current for a later DROP.
    takePick();
    switch (mode) {
        case kNever:
            return;
        case kClearAreaOnly: {
            CONTAINER hit(static_cast<kestra_id>(process().lastPick.id));
            // Clear Area Only runs the expression only when the pick hit nothing, or its id names
            // no valid container.
            if (process().lastPick.id != -1 && hit.valid()) return;
            break;
        }
        default:
            break;
    }
    expression.run();
}

}  // namespace feed_interactive
