// Test-only plug-in: binds one key of a shared-memory map through the
// wrappers and reports every change notice with the value it then reads.
//   Scope (0 scene, 1 global, 2 distributed), Key, Value; button Write
//   writes Value into the key; a notice whose value is "relay" writes
//   "relayed" into the key "Relay" of the same map.
// Console lines: "ShmProbe <WHAT> inst=<id> ...".
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "kestra/frame/ParameterTable.h"
#include "kestra/plugin_abi.h"
#include "kestra/wrappers/wrappers.h"

namespace {

#define SHM_PROBE_PARAMETERS(P)                  \
    P(Int, Scope, "Scope", 0, 0, 2)              \
    P(String, Key, "Key", "FT_COMMAND", 20, 100) \
    P(String, Value, "Value", "", 20, 1000)      \
    P(Button, Write, "Write", 1)                 \
    P(Button, Unregister, "Unregister", 2)
KESTRA_PARAMETER_TABLE(Block, SHM_PROBE_PARAMETERS)

kestra_id map_of(const Block* b) {
    kestra_id map = KESTRA_NO_ID;
    if (b->Scope == 1)
        HOST::get_global_shared_script_memory(map);
    else if (b->Scope == 2)
        HOST::get_distributed_shared_script_memory(map);
    else {
        SCENE scene;
        scene.set_id(_api__get_sceneid_local());
        scene.get_shared_script_memory(map);
    }
    return map;
}

int32_t self() { return int32_t(_api__plugin_instance_local()); }

}  // namespace

KESTRA_PLUGIN_EXPORT void PLUGIN_INIT(void) {
    evRegisterPlugin("ShmProbe");
    evRegisterPluginFolder("Test");
    evRegisterPluginType(KESTRA_PLUGIN_TYPE_CONTAINER);
    kestra::frame::registerParameters(Block::rows());
}

// Binds in PLUGIN_LOAD, when the stored values are in place.
KESTRA_PLUGIN_EXPORT void PLUGIN_LOAD(void* block) {
    auto* b = static_cast<Block*>(block);
    SharedMemory shm(map_of(b));
    if (!shm.has_key(b->Key)) shm.create_key(b->Key);
    int32_t r = shm.register_changed_callback(b->Key);
    _kestraprintf("ShmProbe REGISTERED inst=%d map=%d key=%s result=%d\n", self(), int32_t(shm.id()), b->Key, r);
}

KESTRA_PLUGIN_EXPORT void PLUGIN_EXEC_ACTION(void* block, int32_t action) {
    auto* b = static_cast<Block*>(block);
    SharedMemory shm(map_of(b));
    if (action == 1) shm.set_value(b->Key, VARIANT_VARIABLE(b->Value));
    if (action == 2) shm.unregister_changed_callback(b->Key);
}

KESTRA_PLUGIN_EXPORT void PLUGIN_EXEC_PER_FIELD(void*) { _kestraprintf("ShmProbe FRAME inst=%d\n", self()); }

KESTRA_PLUGIN_EXPORT void PLUGIN_SHARED_MEMORY_VARIABLE_CHANGED(void*, kestra_id map, const char* key) {
    SharedMemory shm(map);
    ARRAY<char> text;
    VARIANT_VARIABLE v;
    shm.find(key, v);  // the host's variant text as it is
    v.get_string(text);
    _kestraprintf("ShmProbe CHANGED inst=%d map=%d key=%s value=[%s]\n", self(), int32_t(map), key, text.text());
    if (std::string_view(text.text()) == "relay") shm.set_value("Relay", VARIANT_VARIABLE("relayed"));
}
