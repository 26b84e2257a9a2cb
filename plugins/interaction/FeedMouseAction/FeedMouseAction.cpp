/*
 * Sends host commands for mouse presses, releases and drags on its container. Listening follows
 * the Click To Activate parameter, set at init and whenever it changes. Each readable mouse value
 * with a valid current container is stepped through the shared m_state, and each resulting command
 * is sent in order. The command text comes from the parameter matching that command; empty texts
 * and those refused by commandLineAllowed are skipped, and the host's answer is not used.
 */
#include "FeedMouseAction.h"

#include "fontis_shared/CommandValueGuard.h"
#include "fontis_shared/MouseButtonValue.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/container.h"

using feedmouseaction::Command;
using feedmouseaction::FeedMouseActionParams;

void FeedMouseAction::onFunctionInit() {
    // Resetting first forgets any drag from before, so the next press starts cleanly.
    m_state = {};
    // onParam acts only for ClickToActivate; calling it here subscribes from the current value.
    onParam(Id::ClickToActivate);
    refreshOnStart();
}

void FeedMouseAction::onParam(Id id) {
    const FeedMouseActionParams* p = params();
    if (p == nullptr || id != Id::ClickToActivate) return;
    fontis::listenToMouseButtons(*this, p->ClickToActivate != 0, getLocalContainer());
}

void FeedMouseAction::onDataChange(const char* /*name*/, const char* value) {
    const FeedMouseActionParams* p = params();
    if (p == nullptr || !CONTAINER(getCurrentContainer()).valid()) return;
    fontis::MouseButtonValue mouse;
    if (!fontis::readMouseButtonValue(value, mouse)) return;
    // The threshold is read from the parameters on every value, so a change applies mid-drag.
    for (Command c : feedmouseaction::step(m_state, mouse, p->Threshold)) send(c);
}

void FeedMouseAction::send(Command command) const {
    const FeedMouseActionParams* p = params();
    const char* text = nullptr;
    switch (command) {
        case Command::MouseDown:
            text = p->MouseDown;
            break;
        case Command::MouseUp:
            text = p->MouseUp;
            break;
        case Command::DragLeft:
            text = p->DragLeft;
            break;
        case Command::DragRight:
            text = p->DragRight;
            break;
        case Command::DragHorizontalStop:
            text = p->DragHorizontalStop;
            break;
        case Command::DragDown:
            text = p->DragDown;
            break;
        case Command::DragUp:
            text = p->DragUp;
            break;
        case Command::DragVerticalStop:
            text = p->DragVerticalStop;
            break;
    }
    if (text == nullptr || text[0] == '\0') return;
    if (!fontis::commandLineAllowed(text, kIdentity.name)) return;
    const char* answer = nullptr;
    _api__kestra_send_command(text, &answer);
}

KESTRA_HANDLER_PLUGIN(FeedMouseAction)
