// Test-only plug-in: registers one parameter of every kind and prints every
// entry point and dispatcher call it receives, with the calling context the
// host reports, into the host's console:
//   "<Name> <ENTRY> inst=<id> cont=<id> scene=<id>[ extra]\n"
// One source, built as several modules (name and type from the build).
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "kestra/host_api.h"
#include "kestra/plugin_abi.h"

#ifndef PROBE_NAME
#error PROBE_NAME must name the plug-in
#endif
#ifndef PROBE_TYPE
#define PROBE_TYPE KESTRA_PLUGIN_TYPE_CONTAINER
#endif

namespace {

// The block as the layout rule places the parameters.
struct Block {
    int32_t count;  // 1  @0
    int32_t pad0;
    char* label;             // 2  @8
    float ratio;             // 3  @16
    int32_t log_frames;      // 4  @20
    unsigned char user[12];  // 5 @24 (user data)
    int32_t mode;            // 6  @36  (7: push button, no room)
    char* target;            // 8  @40
    uint32_t tint;           // 9  @48
    int32_t pad1;
    char* notes;     // 10 @56
    int32_t choice;  // 11 @64
    int32_t pad2;
    char* picture;  // 12 @72
    char* file;     // 13 @80
    int32_t step;   // 14 @88
    int32_t pad3;
    char* secret;  // 15 @96
};
static_assert(offsetof(Block, label) == 8 && offsetof(Block, user) == 24 && offsetof(Block, mode) == 36 &&
                  offsetof(Block, target) == 40 && offsetof(Block, notes) == 56 && offsetof(Block, step) == 88 &&
                  offsetof(Block, secret) == 96,
              "probe block layout");

void say(const char* entry, const char* fmt = nullptr, ...) __attribute__((format(printf, 2, 3)));
void say(const char* entry, const char* fmt, ...) {
    char extra[512] = "";
    if (fmt) {
        va_list ap;
        va_start(ap, fmt);
        extra[0] = ' ';
        std::vsnprintf(extra + 1, sizeof extra - 1, fmt, ap);
        va_end(ap);
    }
    _kestraprintf("%s %s inst=%d cont=%d scene=%d%s\n", PROBE_NAME, entry, int32_t(_api__plugin_instance_local()),
                  int32_t(_api__get_local_container()), int32_t(_api__get_sceneid_local()), extra);
}

const char* text(uint64_t data) { return data ? reinterpret_cast<const char*>(data) : ""; }

}  // namespace

KESTRA_PLUGIN_EXPORT void PLUGIN_INIT(void) {
    static const char* const modes[] = {"A", "B", "C", nullptr};
    static const char* const choices[] = {"x", "y", nullptr};
    evSetPersistent(1);
    evRegisterPlugin(PROBE_NAME);
    evRegisterPluginFolder("Test");
    evRegisterPluginType(PROBE_TYPE);
    evRegisterPluginVersion(1, 2, 3);
    evRegisterInfoText("info", "records every call");
    evRegisterParameterInt("Count", "Count", 3, 0, 1000);
    evRegisterParameterString("Label", "Label", "probe", 20, 40, nullptr);
    evRegisterParameterFloat("Ratio", "Ratio", 0.5f, 0.f, 1.f);
    evRegisterParameterBool("LogFrames", "Log frames", 1);
    evRegisterUserData32(12);
    evRegisterParameterRadio("Mode", "Mode", 1, modes);
    evRegisterPushButton("Fire", "Fire", 5);
    evRegisterParameterContainer("Target", "Target", "");
    evRegisterParameterColor("Tint", "Tint", 0xFFFFFFFFu);
    evRegisterParameterText("Notes", "hello", 500, 200);
    evRegisterParameterList("Choice", "Choice", 0, choices, 100, 20);
    evRegisterParameterImage("Picture", "Picture", "");
    evRegisterParameterFileSelector("File", "File", "/tmp", "a.txt", "*.txt");
    evRegisterParameterInt("Step", "Step", 0, -100, 100);
    evRegisterParameterString("Secret", "Secret", "", 10, 20, "a-z");
    evHideParameter();
    evRegisterTotalSize32(128);
}

KESTRA_PLUGIN_EXPORT void PLUGIN_INIT_FUNCTION(void* block) {
    Block* b = static_cast<Block*>(block);
    say("INIT_FUNCTION", "count=%d label=%s", b->count, b->label ? b->label : "(null)");
}

KESTRA_PLUGIN_EXPORT void PLUGIN_LOAD(void* block) {
    Block* b = static_cast<Block*>(block);
    say("LOAD", "count=%d label=%s", b->count, b->label);
}

KESTRA_PLUGIN_EXPORT void PLUGIN_AFTER_LOAD(void*) { say("AFTER_LOAD"); }

KESTRA_PLUGIN_EXPORT void PLUGIN_CHANGED_CALLBACK(void*, int32_t n) { say("CHANGED", "n=%d", n); }

KESTRA_PLUGIN_EXPORT void PLUGIN_EXEC_PER_FIELD(void* block) {
    Block* b = static_cast<Block*>(block);
    if (b->log_frames) say("EXEC_PER_FIELD");
    if (b->step) {
        // A plug-in's own write into its block, then a change of the geometry.
        b->count += b->step;
        char cmd[128];
        std::snprintf(cmd, sizeof cmd, "-1 #%d*GEOM*text SET %s %d", int32_t(_api__get_local_container()), b->label,
                      b->count);
        const char* answer = nullptr;
        _api__kestra_send_command(cmd, &answer);
    }
}

KESTRA_PLUGIN_EXPORT void PLUGIN_EXEC_ACTION(void*, int32_t n) { say("EXEC_ACTION", "action=%d", n); }

KESTRA_PLUGIN_EXPORT void PLUGIN_GUI_STATUS(void*) {
    say("GUI_STATUS");
    evSendGuiParameterShow("Secret", 0);
    evSendGuiRefresh();
}

KESTRA_PLUGIN_EXPORT void PLUGIN_NEW_GEOM(void*, int32_t n) { say("NEW_GEOM", "n=%d", n); }

KESTRA_PLUGIN_EXPORT void PLUGIN_CLEANUP_FUNCTION(void*) { say("CLEANUP"); }

KESTRA_PLUGIN_EXPORT void PLUGIN_DISPATCHER_CALLBACK(void* block, uint64_t code, uint64_t data, uint64_t* reply) {
    char c[5] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code), 0};
    say("DISPATCHER", "code=%s", c);
    kestra_id self = _api__plugin_instance_local();
    switch (code) {
        case KESTRA_CODE('U', 'D', 'A', 'T'):
            if (reply) *reply = reinterpret_cast<uint64_t>(block);
            break;
        case KESTRA_CODE('E', 'C', 'H', 'O'):
            if (reply) *reply = 0xEC40;
            break;
        case KESTRA_CODE('N', 'E', 'S', 'T'): {  // data: the id to send 'ECHO' to
            uint64_t inner = 0;
            _api__function_dispatcher(kestra_id(data), KESTRA_CODE('E', 'C', 'H', 'O'), 0, &inner);
            say("NESTED", "reply=0x%llx", (unsigned long long)inner);
            if (reply) *reply = inner;
            break;
        }
        case KESTRA_CODE('D', 'E', 'L', 'F'):  // data: a plug-in name on the own container
            say("DELETED", "result=%d", _api__container_delete_function(_api__get_local_container(), text(data)));
            break;
        case KESTRA_CODE('S', 'E', 'L', 'F'): {  // data: a new Count, written through the host
            int32_t v = int32_t(data);
            int32_t r = _api__set_function_params_2(self, 2, PROBE_NAME, 0, &v, 0, 0, 0, 0);
            say("SELFSET", "result=%d count=%d", r, static_cast<Block*>(block)->count);
            break;
        }
        case KESTRA_CODE('C', 'M', 'N', 'D'): {  // data: a command text
            const char* answer = nullptr;
            int32_t r = _api__kestra_send_command(text(data), &answer);
            say("COMMAND", "result=%d answer=%s", r, answer ? answer : "(null)");
            break;
        }
        case KESTRA_CODE('C', 'R', 'S', 'F'): {  // data: a plug-in name for the scene
            std::string path = std::string("BUILT_IN*FUNCTION*") + text(data);
            kestra_id id = _api__scene_create_function(_api__get_sceneid_local(), path.c_str());
            say("CREATED", "id=%d", int32_t(id));
            if (reply) *reply = id;
            break;
        }
        default:
            break;
    }
}

KESTRA_PLUGIN_EXPORT void PLUGIN_MOUSE_CALLBACK(void*, int32_t window, int32_t kind, int32_t pressed, int32_t button,
                                                int32_t* x, int32_t* y, int32_t, uint8_t* handled) {
    say("MOUSE", "window=%d kind=%d pressed=%d button=%d x=%d y=%d", window, kind, pressed, button, x ? *x : -1,
        y ? *y : -1);
    if (handled) *handled = 1;
}

KESTRA_PLUGIN_EXPORT void PLUGIN_KEYBOARD_CALLBACK(void*, int32_t, int32_t pressed, int32_t key, int32_t,
                                                   uint8_t* handled) {
    say("KEY", "pressed=%d key=%d shift=%d", pressed, key, kestraHostGetKeyState(16) < 0 ? 1 : 0);
    if (handled) *handled = 0;
}

KESTRA_PLUGIN_EXPORT void PLUGIN_MT_HIT(void*) { say("MT_HIT"); }

KESTRA_PLUGIN_EXPORT void PLUGIN_SHARED_MEMORY_VARIABLE_CHANGED(void*, kestra_id map, const char* key) {
    say("SHM", "map=%d key=%s", int32_t(map), key ? key : "(null)");
}
