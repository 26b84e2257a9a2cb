// Scene files: the input is the file's text, loaded by the stand-in host (without
// plug-in modules, so plug-in functions are refused and built-in geometry is kept);
// a scene that loads is saved again and unloaded.
#include <cstdint>
#include <string>

#include "kestra/stand_in.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kestra::host::StandIn& host = kestra::host::StandIn::get();
    std::string error;
    const kestra::host::Id scene =
        host.load_scene_text(std::string(reinterpret_cast<const char*>(data), size), &error, "fuzz");
    if (scene != kestra::host::kNone) {
        host.save_scene_text(scene);
        host.unload_scene(scene);
    }
    return 0;
}
