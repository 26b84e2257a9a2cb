// The mouse step (buttons choose the operation, presses are debounced) and
// the key step (keys go to the editor).
#include <string>

#include "FeedManipulate.h"
#include "fontis_shared/PickRecord.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/wrappers.h"

namespace feed_manipulate {

namespace {

bool onAir() { return _api__kestra_get_is_on_air() != 0; }

bool& heldFlag(ProcessState& s, std::int32_t operation) {
    return operation == kMove ? s.moveHeld : operation == kRotate ? s.rotateHeld : s.scaleHeld;
}

}  // namespace

bool keyDown(std::int32_t virtualKey) { return kestraHostGetKeyState(virtualKey) < 0; }

void mouseEvent(ManipulateBlock* block, std::int32_t window, std::int32_t kind, std::int32_t pressed,
                std::int32_t button, std::int32_t* x, std::int32_t* y, std::int32_t time, std::uint8_t* handled) {
    std::int32_t mx = 0, my = 0;
    fontis::mouseFromTop(window, mx, my);
    if (x) *x = mx;
    if (y) *y = my;
    ProcessState& s = process();
    if (pressed != 0) {
        endEditing();
        s.mouseDown = true;
    } else if (s.mouseDown) {
        s.pickCountdown = -1;
        s.target = -1;
        s.pickX = s.pickY = -1;
        s.pickDepth = 0;
        s.mouseDown = false;
    }
    if (kind == 2 || !onAir()) return;
    if (handled) *handled = 0;

    const FeedManipulateParams& p = block->params;
    std::int32_t operation = kNoOperation;
    if (p.singleButton != 0)
        operation = p.singleButtonMode + 1;
    else if (button >= 1 && button <= 3)
        operation = button;
    else if (button == 4 || button == 5) {
        // The side buttons take part in the debounce only.
        if (pressed == 0)
            s.debounce.release();
        else
            s.debounce.press(button, time);
        return;
    }
    if (operation < kMove || operation > kScale) return;

    bool& held = heldFlag(s, operation);
    if (pressed != 0) {
        if (!s.debounce.press(operation, time)) return;
        if (!held) s.pickCountdown = 0;
        held = true;
    } else {
        held = false;
        s.debounce.release();
    }
}

void keyEvent(ManipulateBlock* block, std::int32_t, std::int32_t pressed, std::int32_t key, std::int32_t,
              std::uint8_t* handled) {
    if (handled) *handled = 0;
    if (pressed == 0 || !onAir()) return;
    ProcessState& s = process();
    const FeedManipulateParams& p = block->params;
    const std::int32_t own = block->ownContainer;
    // Without a container of its own the instance is never the target: -1
    // would match the idle target and edit.
    if (own == kNoObject || (own != s.target && own != s.edited) || p.writeable == 0) return;
    if (key >= 16 && key <= 18) return;  // Shift, Ctrl and Alt alone
    if (key == 27) {
        endEditing();
        s.target = -1;
        if (handled) *handled = 1;
        return;
    }
    // The editor holds the text of the instance that started editing; keys
    // for another container would write that text into this one.
    if (s.editor != block) return;
    const TextEditor::KeyResult result = s.text.applyKey(key, keyDown(16));
    if (result == TextEditor::KeyResult::Unused) return;
    if (result == TextEditor::KeyResult::Changed) {
        GEOMETRY geometry(CONTAINER(static_cast<kestra_id>(own)));
        PLUGIN_PARAMETER& binding = textBinding(block);
        const std::string text = s.text.text();
        binding = text.c_str();
        if (geometry.valid()) geometry.set_params(binding);
        sendEditingCommands(block);
    }
    if (handled) *handled = 1;
}

}  // namespace feed_manipulate
