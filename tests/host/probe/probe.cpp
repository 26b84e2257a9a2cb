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

#include "kestra/frame/ParameterTable.h"
#include "kestra/host_api.h"
#include "kestra/plugin_abi.h"

#ifndef PROBE_NAME
#error PROBE_NAME must name the plug-in
#endif
#ifndef PROBE_TYPE
// Without a type from the build the probe registers as a container plug-in; PROBE_NAME has no such
// default, and the build stops without it.
#define PROBE_TYPE KESTRA_PLUGIN_TYPE_CONTAINER
#endif

namespace {

// Choice lists end with nullptr, so the host gets three modes, A to C, for the Mode radio and two
// entries, x and y, for the Choice list.
const char* const kModes[] = {"A", "B", "C", nullptr};
const char* const kChoices[] = {"x", "y", nullptr};

using kestra::frame::allowed;
using kestra::frame::named;

// One parameter of every kind; the block as the layout rule places them
// (host numbers from 1, the push button Fire is 7 and takes no room).
#define HOST_PROBE_PARAMETERS(P)                       \
    P(Int, count, "Count", 3, 0, 1000, named("Count")) \
    P(String, Label, "Label", "probe", 20, 40)         \
    P(Float, Ratio, "Ratio", 0.5f, 0.f, 1.f)           \
    P(Bool, LogFrames, "Log frames", 1)                \
    P(UserData, Scratch, 12)                           \
    P(Radio, Mode, "Mode", 1, kModes)                  \
    P(Button, Fire, "Fire", 5)                         \
    P(Container, Target, "Target", "")                 \
    P(Color, Tint, "Tint", 0xFFFFFFFFu)                \
    P(Text, Notes, "hello", 500, 200)                  \
    P(List, Choice, "Choice", 0, kChoices, 100, 20)    \
    P(Image, Picture, "Picture", "")                   \
    P(File, File, "File", "/tmp", "a.txt", "*.txt")    \
    P(Int, Step, "Step", 0, -100, 100)                 \
    P(String, Secret, "Secret", "", 10, 20, allowed("a-z").hidden())
// Expands into the Block struct that every entry point casts its block to, plus the rows
// registered in PLUGIN_INIT and looked up with Block::row in the WTXT case.
KESTRA_PARAMETER_TABLE(Block, HOST_PROBE_PARAMETERS)

void say(const char* entry, const char* fmt = nullptr, ...) __attribute__((format(printf, 2, 3)));
// The extra text starts with a space so it stands apart from the scene field, and vsnprintf cuts
// it at 510 characters; without fmt, extra stays empty and the line ends at the scene id, so
// say("CHANGED", "n=%d", 4) prints "<Name> CHANGED inst=<id> cont=<id> scene=<id> n=4".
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

// Dispatcher data carries a pointer as a 64-bit number; zero turns into an empty string, so no
// later string call is handed a null pointer.
const char* text(uint64_t data) { return data ? reinterpret_cast<const char*>(data) : ""; }

}  // namespace

KESTRA_PLUGIN_EXPORT void PLUGIN_INIT(void) {
    evSetPersistent(1);
    evRegisterPlugin(PROBE_NAME);
    evRegisterPluginFolder("Test");
    evRegisterPluginType(PROBE_TYPE);
    evRegisterPluginVersion(1, 2, 3);
    evRegisterInfoText("info", "records every call");
    kestra::frame::registerParameters(Block::rows());
    evRegisterTotalSize32(128);
}

KESTRA_PLUGIN_EXPORT void PLUGIN_INIT_FUNCTION(void* block) {
    Block* b = static_cast<Block*>(block);
    // Label can still be null at this point, so "(null)" is printed in its place.
    say("INIT_FUNCTION", "count=%d label=%s", b->count, b->Label ? b->Label : "(null)");
}

KESTRA_PLUGIN_EXPORT void PLUGIN_LOAD(void* block) {
    Block* b = static_cast<Block*>(block);
    say("LOAD", "count=%d label=%s", b->count, b->Label);
}

KESTRA_PLUGIN_EXPORT void PLUGIN_AFTER_LOAD(void*) { say("AFTER_LOAD"); }

KESTRA_PLUGIN_EXPORT void PLUGIN_CHANGED_CALLBACK(void*, int32_t n) { say("CHANGED", "n=%d", n); }

KESTRA_PLUGIN_EXPORT void PLUGIN_EXEC_PER_FIELD(void* block) {
    Block* b = static_cast<Block*>(block);
    if (b->LogFrames) say("EXEC_PER_FIELD");
    // A nonzero Step drives the per-frame write: with Label "probe", count 3 and Step 2, count
    // becomes 5 and the command reads "-1 #<container>*GEOM*text SET probe 5".
    if (b->Step) {
        // A plug-in's own write into its block, then a change of the geometry.
        b->count += b->Step;
        // A command longer than 127 characters is cut off by snprintf.
        char cmd[128];
        std::snprintf(cmd, sizeof cmd, "-1 #%d*GEOM*text SET %s %d", int32_t(_api__get_local_container()), b->Label,
                      b->count);
        const char* answer = nullptr;
        _api__kestra_send_command(cmd, &answer);
    }
}

KESTRA_PLUGIN_EXPORT void PLUGIN_EXEC_ACTION(void*, int32_t n) { say("EXEC_ACTION", "action=%d", n); }

KESTRA_PLUGIN_EXPORT void PLUGIN_GUI_STATUS(void*) {
    say("GUI_STATUS");
    // Hides Secret, then asks for a refresh so that the change shows in the GUI.
    evSendGuiParameterShow("Secret", 0);
    evSendGuiRefresh();
}

KESTRA_PLUGIN_EXPORT void PLUGIN_NEW_GEOM(void*, int32_t n) { say("NEW_GEOM", "n=%d", n); }

KESTRA_PLUGIN_EXPORT void PLUGIN_CLEANUP_FUNCTION(void*) { say("CLEANUP"); }

KESTRA_PLUGIN_EXPORT void PLUGIN_DISPATCHER_CALLBACK(void* block, uint64_t code, uint64_t data, uint64_t* reply) {
    // Unpacks the low 32 bits of code into four characters, highest byte first, and ends them with
    // a zero so they can be printed.
    char c[5] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code), 0};
    say("DISPATCHER", "code=%s", c);
    kestra_id self = _api__plugin_instance_local();
    switch (code) {
        case KESTRA_CODE('U', 'D', 'A', 'T'):
            // Each reply write is guarded because a caller may pass no reply slot; UDAT hands back
            // the block's address.
            if (reply) *reply = reinterpret_cast<uint64_t>(block);
            break;
        case KESTRA_CODE('E', 'C', 'H', 'O'):
            if (reply) *reply = 0xEC40;
            break;
        // Sends ECHO to another instance from inside this dispatcher call; inner stays 0 unless
        // the callee writes it, and a probe answers 0xEC40.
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
            // The new Count goes through the host rather than into the block, and the block's
            // count is printed afterwards to show whether the host's write reached it.
            int32_t r = _api__set_function_params_2(self, 2, PROBE_NAME, 0, &v, 0, 0, 0, 0);
            say("SELFSET", "result=%d count=%d", r, static_cast<Block*>(block)->count);
            break;
        }
        case KESTRA_CODE('W', 'T', 'X', 'T'):  // data: a Label written in place by the table's writer
            // The table's writer uses Label's row to put the text into the block's Label field.
            kestra::frame::writeParameterText(Block::row(Block::Id::Label), static_cast<Block*>(block)->Label,
                                              text(data));
            break;
        case KESTRA_CODE('O', 'W', 'N', 'T'): {  // data: a Label in a buffer of the probe's own, told to nobody
            // One static buffer serves every instance in the module, so a later OWNT overwrites
            // the Label of every instance that took it before; the text is cut at 63 characters.
            static char own[64];
            std::snprintf(own, sizeof own, "%s", text(data));
            static_cast<Block*>(block)->Label = own;
            break;
        }
        case KESTRA_CODE('C', 'M', 'N', 'D'): {  // data: a command text
            const char* answer = nullptr;
            int32_t r = _api__kestra_send_command(text(data), &answer);
            // Prints the command's result code and the host's answer, with "(null)" when no answer
            // came back.
            say("COMMAND", "result=%d answer=%s", r, answer ? answer : "(null)");
            break;
        }
        case KESTRA_CODE('C', 'R', 'S', 'F'): {  // data: a plug-in name for the scene
            // A null data gives the bare path "BUILT_IN*FUNCTION*".
            std::string path = std::string("BUILT_IN*FUNCTION*") + text(data);
            kestra_id id = _api__scene_create_function(_api__get_sceneid_local(), path.c_str());
            say("CREATED", "id=%d", int32_t(id));
            // The caller gets the new function's id through the reply.
            if (reply) *reply = id;
            break;
        }
        default:
            break;
    }
}

KESTRA_PLUGIN_EXPORT void PLUGIN_MOUSE_CALLBACK(void*, int32_t window, int32_t kind, int32_t pressed, int32_t button,
                                                int32_t* x, int32_t* y, int32_t, uint8_t* handled) {
    // A missing x or y pointer is printed as -1.
    say("MOUSE", "window=%d kind=%d pressed=%d button=%d x=%d y=%d", window, kind, pressed, button, x ? *x : -1,
        y ? *y : -1);
    // Mouse events are marked as handled, while the keyboard callback below leaves them unhandled.
    if (handled) *handled = 1;
}

KESTRA_PLUGIN_EXPORT void PLUGIN_KEYBOARD_CALLBACK(void*, int32_t, int32_t pressed, int32_t key, int32_t,
                                                   uint8_t* handled) {
    // A negative state for key 16 is printed as shift=1.
    say("KEY", "pressed=%d key=%d shift=%d", pressed, key, kestraHostGetKeyState(16) < 0 ? 1 : 0);
    if (handled) *handled = 0;
}

KESTRA_PLUGIN_EXPORT void PLUGIN_MT_HIT(void*) { say("MT_HIT"); }

KESTRA_PLUGIN_EXPORT void PLUGIN_SHARED_MEMORY_VARIABLE_CHANGED(void*, kestra_id map, const char* key) {
    // A null key is printed as "(null)".
    say("SHM", "map=%d key=%s", int32_t(map), key ? key : "(null)");
}
