// PLUGIN_GUI_STATUS: the listener options show with their switch.
#include "FontisBlock.h"
#include "FontisOperations.h"
#include "kestra/host_api.h"

namespace fontis_pool {

void guiStatus(FontisBlock* block) {
    const int udp = block->EnableUDP ? 1 : 0;
    evSendGuiParameterShow("DebugUDP", udp);
    evSendGuiParameterShow("UDPPort", udp);
    evSendGuiParameterShow("UDPHost", udp);
    const int mc = block->EnableMC ? 1 : 0;
    evSendGuiParameterShow("DebugMC", mc);
    evSendGuiParameterShow("MCPort", mc);
    evSendGuiParameterShow("MCAddress", mc);
}

}  // namespace fontis_pool
