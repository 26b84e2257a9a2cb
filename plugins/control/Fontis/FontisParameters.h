#pragma once
// The pool plug-in's parameters and push buttons in registration order. The
// host numbers them from 1 in this order (buttons and the user-data area
// counted); a change notice and a button press are translated back through
// this one list, so every parameter does what its name says whatever its
// number.

#include <cstdint>

namespace fontis_pool {

enum class Param {
    Data,
    Data1,
    DataRequest,
    DataOutput,
    DataCopy,
    DataLink,
    DataClear,
    Dump,
    DumpSpec,
    Init,
    Clear,
    Copy,
    Link,
    ReloadConfig,
    AutoCopy,
    AutoLink,
    UpdateOnLoad,
    EnableUDP,
    DebugUDP,
    UDPHost,
    UDPPort,
    EnableMC,
    DebugMC,
    MCPort,
    MCAddress,
    trackScene,
    trackMachine,
    trackGlobal,
    FrameNum,
    ReloadConvTables,
    State,
    None
};

// Registers the plug-in class with the host (inside PLUGIN_INIT).
void registerPlugin();

// The parameter of a host parameter number (from 1); None when unknown.
Param paramOfNumber(std::int32_t number);
// The push button of an action number; None when unknown.
Param buttonOfAction(std::int32_t action);
// The internal name of a parameter.
const char* paramName(Param p);

}  // namespace fontis_pool
