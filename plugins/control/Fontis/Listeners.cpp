#include "Listeners.h"

#include "FontisParams.h"

namespace fontis_pool {

fontis::DataSocket& udpListener() {
    static fontis::DataSocket socket;
    return socket;
}

fontis::CMultiCast& multicastListener() {
    static fontis::CMultiCast multicast;
    return multicast;
}

void configureUdp(const FontisParams& block) {
    udpListener().setHost(block.UDPHost ? block.UDPHost : "");
    udpListener().setPort(block.UDPPort);
}

void reopenMulticast(const FontisParams& block) {
    fontis::CMultiCast& mc = multicastListener();
    mc.close();
    mc.setPort(block.MCPort);
    mc.setAddress(block.MCAddress ? block.MCAddress : "");
    mc.open();
}

}  // namespace fontis_pool
