// Test-only plug-in that changes the scene in the middle of a frame, as
// plug-ins do through the host functions, and prints every per-frame call it
// receives into the host's console:
//   "HostProbeChange FRAME inst=<id> cont=<container name>\n"
// Parameters: "Active" (off: the instance switches itself off when it loads),
// "Change" and "At" (what it does in its call of frame At, counted by the
// host's retrace counter) and "Target" (the container the change acts on):
//   create    a HostProbeChange function on Target
//   delete    Target with everything on it
//   off, on   switch Target's HostProbeChange off or on
//   scribble  write into the block of the instance cleaned up last (a plug-in
//             that kept its block's address: the fault the host must catch)
//   text      set the text of Target's text geometry to "Text" ("probe text")
//   sets      have Target's HostProbe set its own Count to 1 (held back, as
//             that probe is being called), then set that Count to 2 itself
//   start     start the director that animates Target
//   reverse   turn that director round, running on backwards from its time
// A user-data area of 4000 bytes makes a few hundred instances fill many
// chunks of the host's block arena.
#include <cstdint>
#include <cstdio>
#include <string>

#include "kestra/frame/ParameterTable.h"
#include "kestra/host_api.h"
#include "kestra/plugin_abi.h"

namespace {

constexpr const char* kName = "HostProbeChange";
const char* const kChanges[] = {"none", "create", "delete", "off",     "on",   "scribble",
                                "text", "sets",   "start",  "reverse", nullptr};
enum Change : std::int32_t { kNoChange, kCreate, kDelete, kOff, kOn, kScribble, kText, kSets, kStart, kReverse };

#define HOST_CHANGE_PROBE_PARAMETERS(P)             \
    P(Bool, Active, "Active", 1)                    \
    P(Radio, Change, "Change", 0, kChanges)         \
    P(Int, At, "At", 0, 0, 1000000)                 \
    P(Container, Target, "Target", "")              \
    P(String, Text, "Text", "probe text", 200, 400) \
    P(UserData, Scratch, 4000)
KESTRA_PARAMETER_TABLE(Block, HOST_CHANGE_PROBE_PARAMETERS)

unsigned char* g_cleaned_up = nullptr;  // the block of the instance cleaned up last

const char* local_name() {
    const char* name = _api__container_get_name(_api__get_local_container());
    return name ? name : "-";
}

kestra_id target_function(kestra_id target, const char* plugin = kName) {
    kestra_id f = KESTRA_NO_ID;
    _api__container_get_function(target, &f, plugin);
    return f;
}

// The command that sets the Count of the HostProbe on the target.
std::string count_set(kestra_id target, int count) {
    return "-1 #" + std::to_string(int32_t(target)) + "*FUNCTION*HostProbe*Count SET " + std::to_string(count);
}

void change(const Block& b) {
    const kestra_id target = _api__get_objectid(b.Target ? b.Target : "", "", 64);
    switch (b.Change) {
        case kCreate:
            _api__container_create_function(target, "BUILT_IN*FUNCTION*HostProbeChange");
            break;
        case kDelete:
            _api__container_delete(target);
            break;
        case kOff:
        case kOn:
            _api__function_set_active(target_function(target), b.Change == kOn ? 1 : 0);
            break;
        case kScribble:
            if (g_cleaned_up) g_cleaned_up[0] = 1;
            break;
        case kSets: {
            const std::string first = count_set(target, 1), second = count_set(target, 2);
            _api__function_dispatcher(target_function(target, "HostProbe"), KESTRA_CODE('C', 'M', 'N', 'D'),
                                      reinterpret_cast<uint64_t>(first.c_str()), nullptr);
            const char* answer = nullptr;
            _api__kestra_send_command(second.c_str(), &answer);
            break;
        }
        case kStart:
            _api__director_start_animation(_api__get_director_for_container(target));
            break;
        case kReverse:
            _api__director_continue_animation_rev(_api__get_director_for_container(target));
            break;
        case kText: {
            kestra_id geometry = KESTRA_NO_ID;
            const char* text = b.Text ? b.Text : "";
            if (_api__container_get_geometry(target, &geometry)) _api__set_geom_params_text(geometry, 0, 1, &text, 1);
            break;
        }
        default:
            break;
    }
}

}  // namespace

KESTRA_PLUGIN_EXPORT void PLUGIN_INIT(void) {
    evSetPersistent(1);
    evRegisterPlugin(kName);
    evRegisterPluginFolder("Test");
    evRegisterPluginType(KESTRA_PLUGIN_TYPE_CONTAINER);
    evRegisterPluginVersion(1, 0, 0);
    kestra::frame::registerParameters(Block::rows());
}

KESTRA_PLUGIN_EXPORT void PLUGIN_LOAD(void* block) {
    if (!static_cast<Block*>(block)->Active) _api__function_set_active(_api__plugin_instance_local(), 0);
}

KESTRA_PLUGIN_EXPORT void PLUGIN_EXEC_PER_FIELD(void* block) {
    const Block& b = *static_cast<Block*>(block);
    _kestraprintf("%s FRAME inst=%d cont=%s\n", kName, int32_t(_api__plugin_instance_local()), local_name());
    if (b.Change != kNoChange && _api__kestra_get_retrace_counter() == b.At) change(b);
}

KESTRA_PLUGIN_EXPORT void PLUGIN_CLEANUP_FUNCTION(void* block) { g_cleaned_up = static_cast<unsigned char*>(block); }
