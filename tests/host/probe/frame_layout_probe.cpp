// Test-only plug-in that registers the nine common parameters of a handler
// plug-in, its handler pointer and one own parameter, as every handler plug-in
// does, so the host's layout of that head can be checked.
#include "kestra/host_api.h"
#include "kestra/plugin_abi.h"

KESTRA_PLUGIN_EXPORT void PLUGIN_INIT(void) {
    static const char* const which[] = {"PARENT", "GrPARENT", " GrGrPARENT ", "REMOTE", nullptr};
    evSetPersistent(1);
    evRegisterPlugin("HostFrameLayout");
    evRegisterPluginFolder("Data");
    evRegisterPluginType(KESTRA_PLUGIN_TYPE_CONTAINER);
    evRegisterParameterInt("Magic", "Magic", 9473, 9473, 9473);
    evHideParameter();
    evRegisterParameterString("FieldName", "Field Name", "", 50, 100, nullptr);
    evRegisterParameterBool("ValChangeNotify", "Notify Only On Change", 0);
    evRegisterParameterBool("IsRemote", "Use Remote Container", 0);
    evHideParameter();
    evRegisterParameterBool("IsOther", "Use Other Container", 0);
    evRegisterParameterRadio("WhichOther", "    Which", 0, which);
    evRegisterParameterContainer("RemoteContainer", "        Remote Container", "");
    evRegisterParameterBool("UseConvTable", "Use Conversion Table", 0);
    evRegisterParameterString("ConvTableName", "    Conversion Table Name", "", 50, 200, nullptr);
    evRegisterUserData32(8);
    evRegisterParameterFloat("Own", "Own", 1.5f, 0.f, 10.f);
}

KESTRA_PLUGIN_EXPORT void PLUGIN_INIT_FUNCTION(void* block) {
    // What the frame does first: Magic := 1, handler pointer := null.
    *static_cast<int32_t*>(block) = 1;
    *reinterpret_cast<void**>(static_cast<char*>(block) + 56) = nullptr;
}
