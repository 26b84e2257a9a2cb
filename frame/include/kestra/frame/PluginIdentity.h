#pragma once
// Who a plug-in is: its name, folder and type, and the one version every
// Fontis module registers.

#include "kestra/plugin_abi.h"

namespace kestra::frame {

// Version registered with the host and shown in the information text.
inline constexpr int kVersionMajor = 2;
inline constexpr int kVersionMinor = 13;
inline constexpr int kVersionRevision = 6;
inline constexpr int kVersionBuild = 1473;

// Where the host runs a plug-in.
enum class PluginType : int {
    Geometry = KESTRA_PLUGIN_TYPE_GEOMETRY,
    ContainerFunction = KESTRA_PLUGIN_TYPE_CONTAINER,
    SceneFunction = KESTRA_PLUGIN_TYPE_SCENE,
};

struct PluginIdentity {
    const char* name;
    const char* folder;
    PluginType type;
};

// The folder every Fontis plug-in is listed in.
inline constexpr const char* kDataFolder = "Data";

// Registers the plug-in class with the host (inside PLUGIN_INIT): persistent,
// the library's printf hooks pointed at the host console, then name, folder,
// type and version (library kestraentry).
void registerPluginIdentity(const PluginIdentity& identity);

}  // namespace kestra::frame
