// Mouse, keyboard, per-frame and dispatcher steps.
#include <cstring>

#include "FeedInteractive.h"
#include "kestra/host_api.h"

namespace feed_interactive {

namespace {

// Packs four characters into a dispatcher message code, with the first character in the highest
// byte. Example: code('A','C','L','K') is 0x41434C4B.
constexpr std::uint64_t code(char a, char b, char c, char d) {
    return (std::uint64_t(std::uint8_t(a)) << 24) | (std::uint64_t(std::uint8_t(b)) << 16) |
           (std::uint64_t(std::uint8_t(c)) << 8) | std::uint64_t(std::uint8_t(d));
}

bool keyDown(std::int32_t virtualKey) { return kestraHostGetKeyState(virtualKey) < 0; }

}  // namespace

void mouseEvent(InteractiveBlock* block, std::int32_t window, std::int32_t kind, std::int32_t isPress,
                std::int32_t button, std::int32_t* x, std::int32_t* y, std::int32_t time, std::uint8_t* handled) {
    std::int32_t mx = 0, my = 0, width = 0, height = 0;
    _api__kestra_query_mouse_pos(window, &mx, &my);
    _api__kestra_get_window_size(&width, &height);
    if (x) *x = mx;
    // y is flipped against the window height. Example: my 100 in a 720-high window gives 620.
    if (y) *y = height - my;
    // The coordinates are written before these returns, so they are reported even when no action
    // follows. Events of kind 2, and any event while not on air, stop here.
    if (kind == 2 || _api__kestra_get_is_on_air() == 0) return;
    if (!block->state.built || button < 1 || button > 5) return;
    ProcessState& p = process();
    InstanceState& s = block->state;
    if (isPress != 0) {
        const auto now = static_cast<std::uint32_t>(time);
        // A press of the same button less than 10 time units after its recorded press is ignored.
        // Example: a press at 100 makes a press at 105 ignored. A release in between clears
        // lastButton, so a real second click counts.
        const bool bounce = p.lastButton == button && now < p.lastPressTime + 10u;
        if (!bounce) {
            p.lastPressTime = now;
            p.lastButton = button;
            // A left press runs the mouse-down action at once, under its own mode. Middle and
            // right presses only take a pick for this frame. Buttons 4 and 5 are just recorded for
            // the debounce.
            if (button == 1)
                runAction(clickMode(block->params, kLeftDown), s.expression(kLeftDown));
            else if (button <= 3)
                takePick();
        }
    } else {
        if (button <= 3) {
            // Releasing button 1, 2 or 3 schedules the click action for perFrame. button - 1 is
            // the Expression index kLeftClick, kMiddleClick or kRightClick. The countdown of 2
            // makes the action fire on the third perFrame call after the release.
            s.pendingButton = button - 1;
            s.countdown = 2;
        }
        p.lastButton = 0;
    }
    // An event that reaches this point is reported unhandled, even when an action ran.
    if (handled) *handled = 0;
}

void keyEvent(InteractiveBlock* block, std::int32_t, std::int32_t isPress, std::int32_t key, std::int32_t,
              std::uint8_t* handled) {
    // The modifiers are read once before the loop, so every key action sees the same states.
    const bool alt = keyDown(18), ctrl = keyDown(17), shift = keyDown(16);
    // Only a release on a built instance triggers actions; presses are reported unhandled.
    if (isPress != 0 || !block->state.built) {
        if (handled) *handled = 0;
        return;
    }
    const FeedInteractiveParams& params = block->params;
    bool fired = false;
    for (int k = 0; k < kKeyActions; ++k) {
        if (!keyFlag(params, k, kIsActive)) continue;
        const std::int32_t choice = keyChoice(params, k);
        // Only the low 16 bits of the key are compared. A stored choice outside the code table is
        // skipped.
        if (choice < 0 || choice >= kKeyCount || (key & 0xFFFF) != kKeyCodes[choice]) continue;
        // A required modifier must be down, but modifiers that are not required are not checked.
        // Example: an action set for plain "a" still fires on Ctrl+A.
        if ((keyFlag(params, k, kAlt) && !alt) || (keyFlag(params, k, kCtrl) && !ctrl) ||
            (keyFlag(params, k, kShift) && !shift))
            continue;
        fired = true;
        // Every matching action runs, in index order, so one key can fire several actions.
        block->state.expression(kFirstKeyAction + k).run();
    }
    if (handled) *handled = fired ? 1 : 0;
}

// ProcessState is shared, so frameNumber counts calls from every instance. takePick compares
// pickFrame with it to allow one pick per count.
void perFrame(InteractiveBlock* block) {
    ProcessState& p = process();
    // A call that arrives while takePick is querying the renderer neither counts a frame nor runs
    // a click.
    if (p.picking) return;
    ++p.frameNumber;
    InstanceState& s = block->state;
    if (!s.built) return;
    // The countdown goes 2, then 1, then 0 over two calls. The third call sets it to -1 and runs
    // the pending click. At -1 nothing happens.
    if (s.countdown > 0) {
        --s.countdown;
    } else if (s.countdown == 0) {
        s.countdown = -1;
        runAction(clickMode(block->params, s.pendingButton), s.expression(s.pendingButton));
    }
}

void dispatcherMessage(InteractiveBlock* block, std::uint64_t message, std::uint64_t data, std::uint64_t* reply) {
    InstanceState& s = block->state;
    // DROP answers with the stored pick. FDRP first takes a fresh pick, unless one was already
    // taken this frame. data is treated as the address of a PickResult to fill, and reply tells
    // whether it was filled.
    if (message == code('D', 'R', 'O', 'P') || message == code('F', 'D', 'R', 'P')) {
        if (message == code('F', 'D', 'R', 'P')) takePick();
        if (reply) *reply = 0;
        if (data != 0) {
            std::memcpy(reinterpret_cast<void*>(static_cast<std::uintptr_t>(data)), &process().lastPick,
                        sizeof(PickResult));
            if (reply) *reply = 1;
        }
    } else if (message == code('A', 'C', 'L', 'K')) {
        // The remaining messages only adjust the counts of announcing instances. Unknown codes are
        // ignored and leave reply untouched.
        ++s.clickInstances;
    } else if (message == code('R', 'C', 'L', 'K')) {
        --s.clickInstances;
    } else if (message == code('A', 'M', 'A', 'N')) {
        ++s.manipulationInstances;
    } else if (message == code('R', 'M', 'A', 'N')) {
        --s.manipulationInstances;
    }
}

}  // namespace feed_interactive
