// PLUGIN_EXEC_PER_FIELD: count the frame, poll the listeners.
#include <cstdint>
#include <cstdio>

#include "FontisOperations.h"
#include "FontisParams.h"
#include "Listeners.h"
#include "MessageDispatch.h"
#include "PoolAccess.h"
#include "kestra/frame/ParameterText.h"

namespace fontis_pool {

namespace {

void pollUdp(FontisParams* block, Fontis* pool) {
    fontis::DataSocket& udp = udpListener();
    if (block->Data1 && udp.receive() && udp.takeMessage(block->Data1, kData1Length + 1) > 0) {
        kestra::frame::noteParameterText(block->Data1);
        dispatchDatagrams(block->Data1, udp.datagrams(), pool, block->DebugUDP != 0);
    }
    redrawScene();
}

void pollMulticast(FontisParams* block, Fontis* pool) {
    fontis::CMultiCast& mc = multicastListener();
    if (block->Data1) {
        while (mc.receive(block->Data1, kData1Length + 1) > 0) {
            kestra::frame::noteParameterText(block->Data1);
            dispatchMulticast(block->Data1, pool, block->DebugMC != 0);
        }
    }
    redrawScene();
}

}  // namespace

void perFrame(FontisParams* block) {
    Fontis* pool = resolvePool(block);
    // Counts on past its editor range; after the largest value it starts
    // again at 0 rather than overflow.
    block->FrameNum = block->FrameNum == INT32_MAX ? 0 : block->FrameNum + 1;
    if (block->EnableUDP) pollUdp(block, pool);
    // The listener is shared: every instance shows the port in use.
    if (udpListener().isBound()) block->UDPPort = udpListener().getPort();
    if (block->EnableMC) pollMulticast(block, pool);
    endPoolCall();
}

}  // namespace fontis_pool
