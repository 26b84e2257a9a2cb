// PLUGIN_GUI_STATUS: the listener options show with their switch.
#include "FontisOperations.h"
#include "FontisParams.h"

namespace fontis_pool {

namespace {

bool udpOn(const FontisParams& p) { return p.EnableUDP != 0; }
bool multicastOn(const FontisParams& p) { return p.EnableMC != 0; }

// In the order they are sent.
constexpr kestra::frame::ShowRule<FontisParams> kShowRules[] = {
    {Param::DebugUDP, &udpOn},      {Param::UDPPort, &udpOn},      {Param::UDPHost, &udpOn},
    {Param::DebugMC, &multicastOn}, {Param::MCPort, &multicastOn}, {Param::MCAddress, &multicastOn},
};

}  // namespace

void guiStatus(FontisParams* block) { kestra::frame::applyShowRules<FontisParams>(kShowRules, *block); }

}  // namespace fontis_pool
