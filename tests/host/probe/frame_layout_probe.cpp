// Test-only plug-in that registers the nine common parameters of a handler
// plug-in, its handler pointer and one own parameter, as every handler plug-in
// does, so the host's layout of that head can be checked.
#include "kestra/frame/ParameterTable.h"
#include "kestra/host_api.h"
#include "kestra/plugin_abi.h"

namespace {

const char* const kWhich[] = {"PARENT", "GrPARENT", " GrGrPARENT ", "REMOTE", nullptr};

using kestra::frame::hidden;

#define FRAME_LAYOUT_PARAMETERS(P)                                     \
    P(Int, Magic, "Magic", 9473, 9473, 9473, hidden())                 \
    P(String, FieldName, "Field Name", "", 50, 100)                    \
    P(Bool, ValChangeNotify, "Notify Only On Change", 0)               \
    P(Bool, IsRemote, "Use Remote Container", 0, hidden())             \
    P(Bool, IsOther, "Use Other Container", 0)                         \
    P(Radio, WhichOther, "    Which", 0, kWhich)                       \
    P(Container, RemoteContainer, "        Remote Container", "")      \
    P(Bool, UseConvTable, "Use Conversion Table", 0)                   \
    P(String, ConvTableName, "    Conversion Table Name", "", 50, 200) \
    P(UserData, Handler, 8)                                            \
    P(Float, Own, "Own", 1.5f, 0.f, 10.f)
KESTRA_PARAMETER_TABLE(LayoutParams, FRAME_LAYOUT_PARAMETERS)

}  // namespace

KESTRA_PLUGIN_EXPORT void PLUGIN_INIT(void) {
    evSetPersistent(1);
    evRegisterPlugin("HostFrameLayout");
    evRegisterPluginFolder("Data");
    evRegisterPluginType(KESTRA_PLUGIN_TYPE_CONTAINER);
    kestra::frame::registerParameters(LayoutParams::rows());
}

KESTRA_PLUGIN_EXPORT void PLUGIN_INIT_FUNCTION(void* block) {
    // What the frame does first: Magic := 1, handler pointer := null.
    *static_cast<int32_t*>(block) = 1;
    *reinterpret_cast<void**>(static_cast<char*>(block) + 56) = nullptr;
}
