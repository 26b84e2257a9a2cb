// Registration of the pool plug-in "Fontis": its identity, the instance
// memory it asks for, then its parameter table.
#include "FontisParams.h"
#include "kestra/host_api.h"

namespace fontis_pool {

void registerPlugin() {
    kestra::frame::registerPluginIdentity(kIdentity);
    evRegisterTotalSize32(kTotalSize);
    kestra::frame::registerParameters(FontisParams::rows());
}

}  // namespace fontis_pool
