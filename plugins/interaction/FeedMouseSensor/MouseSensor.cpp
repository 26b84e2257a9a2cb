// The mouse sensor's steps: mouse events, key events and the per-frame update.
#include "MouseSensor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fontis_shared/PickRecord.h"
#include "fontis_shared/ScenePool.h"
#include "kestra/frame/PluginIdentity.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/wrappers.h"

namespace mouse_sensor {

namespace {

inline constexpr kestra::frame::PluginIdentity kIdentity{"FeedMouseSensor", kestra::frame::kDataFolder,
                                                         kestra::frame::PluginType::SceneFunction};

// One mouse for the whole process, shared by the instances of all scenes.
struct Shared {
    // The button of the current press, or 0 when none is held.
    std::int32_t buttonHeld = 0;
    // The container carrying a mouse plug-in hit by the press, or -1.
    std::int32_t selected = -1;
    // The container carrying a text plug-in that holds the keyboard focus, or -1.
    std::int32_t focus = -1;
    int instances = 0;
};
Shared g_shared;

// Output longer than 255 characters is cut by snprintf.
template <class... A>
std::string format(const char* fmt, A... args) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, fmt, args...);
    return buffer;
}

// startInstance sets sceneId to -1, so the local scene is looked up on first use and kept.
Fontis* resolvePool(SensorBlock* block) {
    if (block->sceneId == -1) {
        SCENE scene;
        scene.get_local_scene();
        block->sceneId = scene.id();
    }
    return fontis::scenePool(block->sceneId);
}

// The container at or above `hit` that carries a function of one of the two
// plug-in names; -1 when none.
std::int32_t carrierOf(std::int32_t hit, const char* first, const char* second) {
    CONTAINER container(static_cast<kestra_id>(hit));
    while (container.valid()) {
        FUNCTION function;
        container.get_function(function, first);
        if (function.valid()) return container.id();
        container.get_function(function, second);
        if (function.valid()) return container.id();
        if (container.level_up_2() == 0) break;
    }
    return -1;
}

void writeFocusText(Fontis* pool, const std::string& text) {
    fontis::writeAssignments(pool, text);
    std::printf("%s\n", text.c_str());
}

void pressOn(Fontis* pool, std::int32_t hit, std::int32_t button, std::int32_t pressed, std::int32_t x,
             std::int32_t y) {
    const std::int32_t selected = carrierOf(hit, "FeedMouseAction", "FeedMousePosition");
    g_shared.selected = selected;
    // A selected container gets its own MBUT<id> variable; otherwise MSELCONT is 0 and the plain
    // MBUT is written.
    if (selected >= 0)
        fontis::writeAssignments(pool,
                                 format("MSELCONT=%d;MBUT%d=%d %d %d %d", selected, selected, button, pressed, x, y));
    else
        fontis::writeAssignments(pool, format("MSELCONT=0;MBUT=%d %d %d %d", button, pressed, x, y));

    // "FeedKeyAction" is looked for as well; it is treated as the text plug-in.
    const std::int32_t focus = carrierOf(hit, "FeedKeyAction", "FeedKeyText");
    // A new focus defocuses the old one, then focuses the new one. The same focus writes nothing.
    // A press outside any text container defocuses the old one.
    if (focus >= 0) {
        if (focus != g_shared.focus) {
            writeFocusText(pool, g_shared.focus < 0 ? format("KEY%d=FOCUS", focus)
                                                    : format("KEY%d=DEFOCUS; KEY%d=FOCUS", g_shared.focus, focus));
            g_shared.focus = focus;
        }
    } else if (g_shared.focus >= 0) {
        writeFocusText(pool, format("KEY%d=DEFOCUS", g_shared.focus));
        g_shared.focus = -1;
    }
}

}  // namespace

void registerPlugin() {
    kestra::frame::registerPluginIdentity(kIdentity);
    evRegisterTotalSize32(sizeof(SensorBlock));
}

void startInstance(SensorBlock* block) {
    fontis::ensureScenePoolFunction();
    block->sceneId = -1;
    ++g_shared.instances;
}

void cleanupInstance(SensorBlock*) {
    // The mouse state belongs to the sensors: the last one leaves none behind.
    if (--g_shared.instances <= 0) g_shared = Shared{};
}

// Writes the mouse position back through the slots, writes the button variables, then asks the
// renderer which object lies under the point. The reply's id follows its last '#'.
void mouseEvent(SensorBlock* block, std::int32_t window, std::int32_t, std::int32_t pressed, std::int32_t button,
                std::int32_t* xSlot, std::int32_t* ySlot, std::int32_t, std::uint8_t*) {
    std::int32_t x = 0, y = 0;
    fontis::mouseFromTop(window, x, y);
    if (xSlot) *xSlot = x;
    if (ySlot) *ySlot = y;
    Fontis* pool = resolvePool(block);
    if (pool == nullptr) return;
    fontis::writeAssignments(
        pool, format("MBUTTON=%d;MONOFF=%d;MPOS=%d %d;MBUT=%d %d %d %d", button, pressed, x, y, button, pressed, x, y));
    const char* answer = nullptr;
    const bool answered =
        _api__kestra_send_command(format("0 RENDERER DROP %d %d", x, y).c_str(), &answer) != 0 && answer != nullptr;
    // The release goes to the selected container's variable and then to the plain one, before
    // selected is cleared.
    if (pressed == 0) {
        g_shared.buttonHeld = 0;
        if (g_shared.selected >= 0)
            fontis::writeAssignments(pool, format("MBUT%d=%d %d %d %d;", g_shared.selected, button, 0, x, y));
        fontis::writeAssignments(pool, format("MSELCONT=0;MBUT=%d %d %d %d;", button, 0, x, y));
        g_shared.selected = -1;
        return;
    }
    g_shared.buttonHeld = button;
    if (answered) {
        const char* hash = std::strrchr(answer, '#');
        // A reply without '#' means nothing with an id was hit: the focus is dropped and no
        // container is selected.
        if (hash == nullptr) {
            if (g_shared.focus >= 0) fontis::writeAssignments(pool, format("KEY%d=DEFOCUS", g_shared.focus));
            g_shared.focus = -1;
            return;
        }
        pressOn(pool, std::atoi(hash + 1), button, pressed, x, y);
    }
    if (g_shared.buttonHeld != 0 || g_shared.selected >= 0) SCENE::redraw();
}

void keyEvent(SensorBlock* block, std::int32_t, std::int32_t pressed, std::int32_t key, std::int32_t, std::uint8_t*) {
    Fontis* pool = resolvePool(block);
    if (pool == nullptr) return;
    // Keys go to the focused container's KEY<id> variable, or to the plain KEY when nothing has
    // focus.
    if (g_shared.focus < 0)
        fontis::writeAssignments(pool, format("KEY=%d %d", key, pressed));
    else
        fontis::writeAssignments(pool, format("KEY%d=%d %d", g_shared.focus, key, pressed));
}

void perFrame(SensorBlock* block) {
    Fontis* pool = resolvePool(block);
    if (pool == nullptr) return;
    std::int32_t x = 0, y = 0;
    fontis::mouseFromTop(0, x, y);
    // While a press lasts, each frame repeats it with the current position and pressed set to 1,
    // so the listeners see the drag move.
    if (g_shared.selected >= 0)
        fontis::writeAssignments(
            pool, format("MBUT%d=%d %d %d %d; MPOS=%d %d", g_shared.selected, g_shared.buttonHeld, 1, x, y, x, y));
    else if (g_shared.buttonHeld != 0)
        fontis::writeAssignments(pool, format("MBUT=%d %d %d %d; MPOS=%d %d", g_shared.buttonHeld, 1, x, y, x, y));
    SCENE::redraw();
}

}  // namespace mouse_sensor
