// Registration of the plug-in class with the host: name, folder, type,
// version, information text, the nine common parameters, the handler pointer,
// then the plug-in's own parameters.
#include <cstdio>
#include <memory>

#include "FrameInternal.h"
#include "fontis/DataPrintf.h"
#include "kestra/host_api.h"

namespace kestra::frame {

namespace {

void hideUnless(bool shown) {
    if (!shown) evHideParameter();
}

const char* fieldNameLabel(unsigned flags) {
    if (flags & kFlagReadsField) return "Field Name";
    if (flags & kFlagWritesField) return "Output Field Name";
    return "Unused Field Name";
}

}  // namespace

void registerPluginClass() {
    std::unique_ptr<kestraDataHandler> handler(createHandler());
    if (!handler) return;

    registerPluginIdentity(
        {handler->getPluginName(), handler->getPluginFolder(), static_cast<PluginType>(handler->getPluginType())});
    static char info[10000];
    const char* own = handler->getPluginInfoText();
    std::snprintf(info, sizeof info, "Fontis version %d.%d.%d.%d %s\n%s", kVersionMajor, kVersionMinor,
                  kVersionRevision, kVersionBuild, "", own ? own : "");
    evRegisterInfoText("info", info);

    const unsigned flags = handler->getPluginFlags();
    const bool reads = (flags & kFlagReadsField) != 0;
    const bool writes = (flags & kFlagWritesField) != 0;
    const bool options = (flags & kFlagContainerOptions) != 0;

    evRegisterParameterInt("Magic", "Magic", kInstanceReady, kInstanceReady, kInstanceReady);
    evHideParameter();
    evRegisterParameterString("FieldName", fieldNameLabel(flags), "", 50, 100, nullptr);
    hideUnless(reads || writes);
    evRegisterParameterBool("ValChangeNotify", "Notify Only On Change", 0);
    hideUnless(reads);
    evRegisterParameterBool("IsRemote", "Use Remote Container", 0);
    evHideParameter();
    evRegisterParameterBool("IsOther", "Use Other Container", 0);
    hideUnless(options);
    static const char* const kWhich[] = {"PARENT", "GrPARENT", " GrGrPARENT ", "REMOTE", nullptr};
    evRegisterParameterRadio("WhichOther", "    Which", 0, kWhich);
    hideUnless(options);
    evRegisterParameterContainer("RemoteContainer", "        Remote Container", "");
    hideUnless(options);
    evRegisterParameterBool("UseConvTable", "Use Conversion Table", 0);
    hideUnless(reads && options);
    evRegisterParameterString("ConvTableName", "    Conversion Table Name", "", 50, 200, nullptr);
    hideUnless(reads && options);
    evRegisterUserData32(8);

    handler->onInit();
}

}  // namespace kestra::frame
