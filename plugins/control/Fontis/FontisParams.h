#pragma once
// The pool plug-in's parameters and push buttons in registration order, and
// the user-data area "State" that holds the address of the instance's state.
// The host numbers them from 1 in this order (buttons and the user-data area
// counted); a change notice and a button press are translated back through
// this one table, so every parameter does what its name says whatever its
// number.

#include <cstddef>
#include <cstdint>

#include "kestra/frame/ParameterTable.h"
#include "kestra/frame/PluginIdentity.h"

namespace fontis_pool {

inline constexpr kestra::frame::PluginIdentity kIdentity{"Fontis", kestra::frame::kDataFolder,
                                                         kestra::frame::PluginType::SceneFunction};

// Room of the host's buffers the plug-in writes into (terminator excluded).
inline constexpr std::int32_t kData1Length = 204800;
inline constexpr std::int32_t kDataOutputLength = 65536;

using kestra::frame::hidden;

#define FONTIS_POOL_PARAMETERS(P)                                   \
    P(Text, Data, "", 500, 200)                                     \
    P(String, Data1, "Data1", "", 50, kData1Length, hidden())       \
    P(String, DataRequest, "DataRequest", "", 500, 2000)            \
    P(String, DataOutput, "DataOutput", "", 500, kDataOutputLength) \
    P(String, DataCopy, "DataCopy", "", 500, 2000)                  \
    P(String, DataLink, "DataLink", "", 500, 2000)                  \
    P(String, DataClear, "DataClear", "", 500, 2000)                \
    P(Button, Dump, "      Dump      ", 7)                          \
    P(Button, DumpSpec, "  Dump Spec ", 8)                          \
    P(Button, Init, "    Initialize    ", 9)                        \
    P(Button, Clear, "    Clear    ", 10)                           \
    P(Button, Copy, "Execute Copy", 11)                             \
    P(Button, Link, " Execute Link ", 12)                           \
    P(Button, ReloadConfig, " Reload Configuration Files ", 29)     \
    P(Bool, AutoCopy, "Copy Automatically", 0)                      \
    P(Bool, AutoLink, "Link Automatically", 0)                      \
    P(Bool, UpdateOnLoad, "Update Fontis On Load", 0)               \
    P(Bool, EnableUDP, "Enable UDP", 0)                             \
    P(Bool, DebugUDP, "Show UDP Messages", 0)                       \
    P(String, UDPHost, "UDP Hostname", "", 500, 200, hidden())      \
    P(Int, UDPPort, "UDP Port", 7124, 7100, 9000)                   \
    P(Bool, EnableMC, "Enable Multicast", 0)                        \
    P(Bool, DebugMC, "Show Multicast Messages", 0)                  \
    P(Int, MCPort, "Multicast Port", 7500, 1000, 10000)             \
    P(String, MCAddress, "Multicast Address", "230.1.1.1", 20, 20)  \
    P(Bool, trackScene, "Track FT_COMMAND in Scene SHM", 1)         \
    P(Bool, trackMachine, "Track FT_COMMAND in Global SHM", 0)      \
    P(Bool, trackGlobal, "Track FT_COMMAND in Distributed SHM", 0)  \
    P(Int, FrameNum, "FrameNum", 0, 0, 100, hidden())               \
    P(Button, ReloadConvTables, "Reload Conversion Tables", 28)     \
    P(UserData, State, sizeof(void*))
KESTRA_PARAMETER_TABLE(FontisParams, FONTIS_POOL_PARAMETERS)

// A parameter or push button; Param::Count for numbers and actions the
// table does not know.
using Param = FontisParams::Id;

// Instance memory asked of the host; the parameters fit well inside it.
inline constexpr std::int32_t kTotalSize = 512;
static_assert(sizeof(FontisParams) <= kTotalSize);

// Registers the plug-in class with the host (inside PLUGIN_INIT).
void registerPlugin();

}  // namespace fontis_pool
