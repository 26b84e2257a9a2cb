// The registration every plug-in class starts with.
#include "fontis/DataPrintf.h"
#include "kestra/frame/PluginIdentity.h"
#include "kestra/host_api.h"

namespace kestra::frame {

void registerPluginIdentity(const PluginIdentity& identity) {
    evSetPersistent(1);
    // The library's messages go to the host console; a scene whose modules
    // never set this would otherwise show none of them.
    DataSetPrintfFunction(&_kestraprintf);
    DataSetWPrintfFunction(&_kestrawprintf);
    DataSetVPrintfFunction(&_kestravprintf);
    DataSetVWPrintfFunction(&_kestravwprintf);

    evRegisterPlugin(identity.name);
    evRegisterPluginFolder(identity.folder);
    evRegisterPluginType(static_cast<int>(identity.type));
    evRegisterPluginVersion(kVersionMajor, kVersionMinor, kVersionRevision);
}

}  // namespace kestra::frame
