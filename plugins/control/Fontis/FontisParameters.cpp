// Registration of the pool plug-in "Fontis" and the translation of host
// parameter numbers and button actions back to parameters.
#include "FontisParameters.h"

#include <cstddef>
#include <iterator>

#include "FontisBlock.h"
#include "fontis/DataPrintf.h"
#include "kestra/host_api.h"
#include "kestra/plugin_abi.h"

namespace fontis_pool {

namespace {

// Selects which host registration call registerEntry makes for a row; UserData registers the
// block's user-data area, sized by the row's value.
enum class Kind { Text, String, Button, Bool, Int, UserData };

// One registration row, initialised positionally in kEntries: a row that stops early keeps the
// defaults below, so each Bool row without a value starts off (0) and is not hidden. For UserData,
// value is the area's byte count (8 for State).
struct Entry {
    Param param;
    const char* name;
    const char* label;
    Kind kind;
    const char* textDefault = "";
    std::int32_t width = 0;   // String: field width; Text: first size
    std::int32_t length = 0;  // String: maximum length; Text: second size
    std::int32_t value = 0;   // Bool/Int: default; Button: action number
    std::int32_t minimum = 0;
    // Read only for Int rows; for example, UDPPort is registered as default 7124 within 7100 to
    // 9000.
    std::int32_t maximum = 0;
    bool hidden = false;
};

// Registration order is host numbering order: entry i is host number i + 1.
constexpr Entry kEntries[] = {
    {Param::Data, "Data", "", Kind::Text, "", 500, 200},
    {Param::Data1, "Data1", "Data1", Kind::String, "", 50, 204800, 0, 0, 0, true},
    {Param::DataRequest, "DataRequest", "DataRequest", Kind::String, "", 500, 2000},
    {Param::DataOutput, "DataOutput", "DataOutput", Kind::String, "", 500, 65536},
    {Param::DataCopy, "DataCopy", "DataCopy", Kind::String, "", 500, 2000},
    {Param::DataLink, "DataLink", "DataLink", Kind::String, "", 500, 2000},
    {Param::DataClear, "DataClear", "DataClear", Kind::String, "", 500, 2000},
    {Param::Dump, "Dump", "      Dump      ", Kind::Button, "", 0, 0, 7},
    {Param::DumpSpec, "DumpSpec", "  Dump Spec ", Kind::Button, "", 0, 0, 8},
    {Param::Init, "Init", "    Initialize    ", Kind::Button, "", 0, 0, 9},
    {Param::Clear, "Clear", "    Clear    ", Kind::Button, "", 0, 0, 10},
    {Param::Copy, "Copy", "Execute Copy", Kind::Button, "", 0, 0, 11},
    {Param::Link, "Link", " Execute Link ", Kind::Button, "", 0, 0, 12},
    {Param::ReloadConfig, "ReloadConfig", " Reload Configuration Files ", Kind::Button, "", 0, 0, 29},
    {Param::AutoCopy, "AutoCopy", "Copy Automatically", Kind::Bool},
    {Param::AutoLink, "AutoLink", "Link Automatically", Kind::Bool},
    {Param::UpdateOnLoad, "UpdateOnLoad", "Update Fontis On Load", Kind::Bool},
    {Param::EnableUDP, "EnableUDP", "Enable UDP", Kind::Bool},
    {Param::DebugUDP, "DebugUDP", "Show UDP Messages", Kind::Bool},
    {Param::UDPHost, "UDPHost", "UDP Hostname", Kind::String, "", 500, 200, 0, 0, 0, true},
    {Param::UDPPort, "UDPPort", "UDP Port", Kind::Int, "", 0, 0, 7124, 7100, 9000},
    {Param::EnableMC, "EnableMC", "Enable Multicast", Kind::Bool},
    {Param::DebugMC, "DebugMC", "Show Multicast Messages", Kind::Bool},
    {Param::MCPort, "MCPort", "Multicast Port", Kind::Int, "", 0, 0, 7500, 1000, 10000},
    {Param::MCAddress, "MCAddress", "Multicast Address", Kind::String, "230.1.1.1", 20, 20},
    {Param::trackScene, "trackScene", "Track FT_COMMAND in Scene SHM", Kind::Bool, "", 0, 0, 1},
    {Param::trackMachine, "trackMachine", "Track FT_COMMAND in Global SHM", Kind::Bool},
    {Param::trackGlobal, "trackGlobal", "Track FT_COMMAND in Distributed SHM", Kind::Bool},
    {Param::FrameNum, "FrameNum", "FrameNum", Kind::Int, "", 0, 0, 0, 0, 100, true},
    {Param::ReloadConvTables, "ReloadConvTables", "Reload Conversion Tables", Kind::Button, "", 0, 0, 28},
    {Param::State, "State", "", Kind::UserData, "", 0, 0, 8},
};

// Maps a row to exactly one host call by kind. The Text call takes no label, and the String call
// passes no callback.
void registerEntry(const Entry& e) {
    switch (e.kind) {
        case Kind::Text:
            evRegisterParameterText(e.name, e.textDefault, e.width, e.length);
            break;
        case Kind::String:
            evRegisterParameterString(e.name, e.label, e.textDefault, e.width, e.length, nullptr);
            break;
        case Kind::Button:
            evRegisterPushButton(e.name, e.label, e.value);
            break;
        case Kind::Bool:
            evRegisterParameterBool(e.name, e.label, e.value);
            break;
        case Kind::Int:
            evRegisterParameterInt(e.name, e.label, e.value, e.minimum, e.maximum);
            break;
        case Kind::UserData:
            evRegisterUserData32(e.value);
            break;
    }
    // evHideParameter names no parameter, so it is issued straight after this row's own
    // registration; here that applies to Data1, UDPHost and FrameNum.
    if (e.hidden) evHideParameter();
}

}  // namespace

// The order is kept: persistence and the printf hooks first, then the class name, folder, type,
// version and instance size, and last the rows, whose order fixes the host's numbers.
void registerPlugin() {
    evSetPersistent(1);
    // The plug-in's own messages go through the library's printf hooks; a
    // scene with no handler plug-in would otherwise never show them.
    DataSetPrintfFunction(&_kestraprintf);
    DataSetWPrintfFunction(&_kestrawprintf);
    DataSetVPrintfFunction(&_kestravprintf);
    DataSetVWPrintfFunction(&_kestravwprintf);

    evRegisterPlugin("Fontis");
    evRegisterPluginFolder("Data");
    evRegisterPluginType(KESTRA_PLUGIN_TYPE_SCENE);
    evRegisterPluginVersion(2, 13, 6);
    // The block layout's static_assert keeps it within these 512 bytes.
    evRegisterTotalSize32(kTotalSize);
    // Walks the table in its declared order, so entry i becomes host number i + 1.
    for (const Entry& e : kEntries) registerEntry(e);
}

// Numbers run from 1 to the 31 rows. For example, 1 gives Data, 8 gives Dump and 31 gives State,
// while 0, negatives and 32 give None. The lower bound is checked first, so a negative number is
// never cast to size_t.
Param paramOfNumber(std::int32_t number) {
    if (number < 1 || static_cast<std::size_t>(number) > std::size(kEntries)) return Param::None;
    return kEntries[number - 1].param;
}

// Action numbers are separate from host numbers. Action 7 is Dump, although host number 7 is
// DataClear, and 28 and 29 are ReloadConvTables and ReloadConfig. The kind test keeps Bool and Int
// defaults, such as trackScene's 1 or UDPPort's 7124, from matching.
Param buttonOfAction(std::int32_t action) {
    for (const Entry& e : kEntries)
        if (e.kind == Kind::Button && e.value == action) return e.param;
    return Param::None;
}

// Returns the first row for p; None has no row and yields an empty string.
const char* paramName(Param p) {
    for (const Entry& e : kEntries)
        if (e.param == p) return e.name;
    return "";
}

}  // namespace fontis_pool
